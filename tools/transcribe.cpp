// Transcribes one audio file with the on-device engine and prints its lines as JSON.
//   transcribe [--model fast|balanced|highest] [--workers N] <audio file>
// Models are fetched into the usual models folder from the default hub on first use.
#include "Transcription/LocalWhisperService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

// Parses the options, starts one transcription and lets the event loop run until its callback ends
// the program. Exit code 0 means the JSON was printed; 1 means bad arguments or a failed
// transcription.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Transcribe an audio file with the on-device engine."));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("model"), QStringLiteral("fast, balanced or highest."), QStringLiteral("choice"),
        QStringLiteral("balanced") });
    parser.addOption({ QStringLiteral("workers"), QStringLiteral("Decoding workers (default: by processors)."),
        QStringLiteral("count"), QStringLiteral("0") });
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The audio file."));
    parser.process(app);
    // showHelp() ends the process with the given code, so the code below can rely on exactly one
    // file, and after the next check on a valid choice.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);

    // The position in this list is used as the index into LocalWhisperModels::all(), so both must
    // keep the same order: "balanced" gives 1 and picks at(1).
    const QStringList choices = { QStringLiteral("fast"), QStringLiteral("balanced"), QStringLiteral("highest") };
    const qsizetype choice = choices.indexOf(parser.value(QStringLiteral("model")));
    if (choice < 0)
        parser.showHelp(1);

    LocalWhisperService::Request request;
    request.audioPath = parser.positionalArguments().first();
    request.model = LocalWhisperModels::all().at(choice);
    // Text that isn't a number converts to 0, the same as the default, which leaves the count to
    // the engine.
    request.workers = parser.value(QStringLiteral("workers")).toInt();

    QElapsedTimer timer;
    timer.start();
    // Capturing locals by reference works because main() stays in app.exec() below until the
    // callback calls exit().
    LocalWhisperService::shared().transcribe(
        request, &app, {}, {}, [&](const WhisperResult &result, const std::optional<LocalWhisperError> &error) {
            if (error) {
                std::fprintf(stderr, "%s\n", qPrintable(error->description()));
                app.exit(1);
                return;
            }
            QJsonArray lines;
            for (const TimedLine &line : result.lines)
                lines.append(QJsonObject { { QStringLiteral("t"), line.t }, { QStringLiteral("text"), line.text } });
            const QJsonObject out { { QStringLiteral("language"), result.language },
                { QStringLiteral("lines"), lines } };
            std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Indented).constData());
            // The time goes to stderr so that stdout holds nothing but the JSON and can be piped.
            // It counts from before the call, so fetching a model on first use is included.
            std::fprintf(stderr, "%.2f s\n", timer.elapsed() / 1000.0);
            app.exit(0);
        });
    return app.exec();
}
