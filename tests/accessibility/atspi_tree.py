#!/usr/bin/python3
"""Reads a running program over AT-SPI, the desktop's accessibility bus, as a screen reader does.

  atspi_tree.py PID tree          prints the program's window as JSON: one object per element, with its id
                                  (the number at the end of its object path), parent id, role, name,
                                  description, states, actions, text and value
  atspi_tree.py PID press ID      runs the Press action of element ID (Toggle when it has no Press)

Waits up to 30 s for the program to appear on the bus, since it registers when its bridge connects.
"""
import json
import sys
import time

import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)


def application(pid):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                return app
        time.sleep(0.2)
    sys.exit("no accessible application with process id %d" % pid)


def element_id(node):
    last = node.path.rsplit("/", 1)[-1]
    return int(last) if last.isdigit() else 0


def describe(node, parent):
    states = node.get_state_set()
    names = [Atspi.StateType(s).value_nick for s in states.get_states()]
    actions = []
    action = node.get_action_iface()
    if action is not None:
        actions = [action.get_action_name(k) for k in range(action.get_n_actions())]
    item = {
        "id": element_id(node),
        "parent": parent,
        "role": node.get_role_name(),
        "name": node.get_name() or "",
        "description": node.get_description() or "",
        "states": names,
        "actions": actions,
    }
    text = node.get_text_iface()
    if text is not None and "editable" not in names:
        item["text"] = text.get_text(0, min(text.get_character_count(), 2000))
    value = node.get_value_iface()
    if value is not None:
        item["value"] = [value.get_current_value(), value.get_minimum_value(), value.get_maximum_value()]
    return item


def tree(app):
    out = []
    pending = [(app.get_child_at_index(i), 0) for i in range(app.get_child_count())]
    while pending:
        node, parent = pending.pop()
        if node is None:
            continue
        try:
            item = describe(node, parent)
            children = [node.get_child_at_index(i) for i in range(node.get_child_count())]
        except GLib.GError:
            # Gone while the tree was read (a toast that closed, a row a list let go), as a screen
            # reader meets it: what is gone is not there.
            continue
        out.append(item)
        pending.extend((child, item["id"]) for child in children)
    return out


def find(app, wanted):
    pending = [app]
    while pending:
        node = pending.pop()
        if node is None:
            continue
        if element_id(node) == wanted:
            return node
        pending.extend(node.get_child_at_index(i) for i in range(node.get_child_count()))
    sys.exit("no element %d" % wanted)


def press(node):
    action = node.get_action_iface()
    names = [action.get_action_name(k) for k in range(action.get_n_actions())] if action else []
    for wanted in ("Press", "Toggle"):
        if wanted in names:
            action.do_action(names.index(wanted))
            return
    sys.exit("element has no Press action: %s" % names)


def main():
    pid, command = int(sys.argv[1]), sys.argv[2]
    app = application(pid)
    if command == "tree":
        json.dump(tree(app), sys.stdout)
    elif command == "press":
        press(find(app, int(sys.argv[3])))
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
