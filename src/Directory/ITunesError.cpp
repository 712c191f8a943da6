/*
 * Turns the kind of a directory failure into a translated sentence for the user, leaving the
 * wording of transport failures to the web layer.
 */
#include "Directory/ITunesError.h"

#include <QCoreApplication>

QString ITunesError::description() const
{
    switch (m_kind) {
    case Kind::Transport:
        // Only transport() makes this kind, and it fills m_failure before returning.
        return m_failure->description();
    case Kind::Decoding:
        return QCoreApplication::translate(
            "ITunesError", "The directory's reply couldn't be read because it isn't in the correct format.");
    case Kind::TooLarge:
        return QCoreApplication::translate("ITunesError", "The directory's reply is too large (over 16 MB).");
    case Kind::InvalidAddress:
        return QCoreApplication::translate("ITunesError", "The directory address couldn't be formed.");
    }
    return {};
}
