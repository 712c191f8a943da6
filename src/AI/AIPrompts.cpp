/*
 * Holds the system text for each AI operation and the step that adds a reply language. Each prompt
 * demands strict JSON and names the keys of the reply, so a change to a key here must be matched
 * where the replies are read. withLanguage() appends its instruction to any of them, leaving the
 * base prompt itself free of any language choice.
 */
#include "AI/AIPrompts.h"

#include "Text/Blanks.h"

// The system prompts, exactly as the providers are meant to read them.

QString AIPrompts::analyze()
{
    // Relies on the user text prefixing its lines with second marks: a line starting "[125s]" lets
    // a takeaway carry t = 125. The keys mirror AIAnalysis: summary, takeaways with text and t,
    // concepts with name and cluster. Line breaks and leading spaces inside a raw string are sent
    // too, so its lines must not be indented to match the code.
    return QStringLiteral(
        R"PROMPT(You are an editorial AI helping a thoughtful listener build a "personal canon" of ideas from podcast transcripts. Output strict JSON only — no prose, no markdown.

The transcript below is line-prefixed with `[<seconds>s]` markers — the second offset into the audio at which each line was spoken. Use these to attach a timestamp to each takeaway.

Keys:
- summary (string, 4-7 sentences in the voice of a careful editor): open with one sentence framing what the episode is about and who the guest is. Then trace the actual argument or arc — what's the main thesis, what evidence or stories carry it, what twist or turn does the conversation take. End with what someone walks away thinking. Be specific about content, not generic about "interesting topics".
- takeaways (array of objects {text: string, t: integer seconds}): one entry per distinct insight in the conversation, in the order they appear. DO NOT cap at 3 or 5 — capture every separable idea worth remembering. Short episode: 4 entries; long technical one: 12-20. Each `text` is a crisp single sentence (under 30 words). `t` is the second-marker of the line that best supports the takeaway (just the integer from the `[Ns]` prefix, no quotes). If unsure, pick the earliest line where the idea is stated.
- concepts (array of 4-10 objects with {name: short noun phrase ≤4 words, cluster: one of "Editorial","Mind","Body","Craft","Other"}).

Cluster meanings: Editorial = writing, the slow web, ideas about reading; Mind = perception, prediction, cognition; Body = sleep, attention, biology; Craft = sound, making, technique.)PROMPT");
}

QString AIPrompts::ask()
{
    return QStringLiteral(
        R"PROMPT(Answer questions about a podcast transcript using only the supplied lines. Each line has a [index@seconds] tag. Cite the most relevant 1-3 lines as JSON. Output strict JSON: { "answer": string (2-4 sentences), "citations": [{ "line": index, "t": seconds }] }.)PROMPT");
}

QString AIPrompts::suggestQuestions()
{
    return QStringLiteral(
        R"PROMPT(You generate short, content-aware question prompts that a curious listener might click as a shortcut after listening to a specific podcast episode. Output strict JSON only — no prose, no markdown.

Key:
- questions (array of 3-5 strings): each question must be specific to THIS episode's actual content — name the person, idea, framework, claim, or moment in the question. Avoid generic questions like "What's the main argument?" or "Summarize this". Each question is under 14 words, ends with a question mark, and reads naturally — like something the listener would actually type.

Examples of good (specific) vs bad (generic):
GOOD: "Why does Lin Mo think LLMs need a 'language agent'?"
GOOD: "What's the difference between fast and slow reading they describe?"
BAD: "What is the main point?"
BAD: "Summarize the episode.")PROMPT");
}

QString AIPrompts::defineConcept()
{
    // "The episodes below" means the user text, so the request must list there what the episodes
    // say of the concept.
    return QStringLiteral(
        R"PROMPT(You write tight, intellectually honest definitions of recurring concepts a listener has heard across podcasts. Output strict JSON only — no prose, no markdown.

Key:
- definition (string, 2-4 sentences): start by defining what the concept actually means in plain language — not just "the idea of X" or "a concept relating to Y". Then ground it in HOW it appears in the episodes below — what specific angle, claim, or debate the concept carries here. End with what makes this concept worth holding onto, or what it's NOT. Avoid encyclopedia-speak and avoid restating the concept name in the first three words.)PROMPT");
}

QString AIPrompts::withLanguage(
    const QString &prompt, const QString &what, const QString &after, const QString &language)
{
    const QString label = trimmedBlanks(language);
    if (label.isEmpty())
        return prompt;
    // With `what` as "the answer", a label of "English" and an empty `after`, this adds a blank
    // line and "IMPORTANT: Write the answer in English. The user has selected this language in app
    // settings." Nothing separates that full stop from `after`, so the caller must bring its own
    // leading space.
    return prompt + QStringLiteral("\n\nIMPORTANT: Write ") + what + QStringLiteral(" in ") + label
        + QStringLiteral(". The user has selected this language in app settings.") + after;
}
