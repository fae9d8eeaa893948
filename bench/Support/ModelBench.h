#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "OCR/TextRecognizing.h"
#include "Persistence/ActivityStore.h"
#include "Platform/Clock.h"
#include "Platform/FileOps.h"
#include "Platform/InMemoryKeyValueStore.h"
#include "Platform/ResourceLocator.h"
#include "Recommendation/KnowledgeBase.h"

namespace Lumio::Bench {

// Recognition that finds no text, at once.
class NoText final : public TextRecognizing
{
public:
    QFuture<RecognitionResult> recognizeLines(const QString &) override
    {
        return QtFuture::makeReadyFuture(RecognitionResult(QList<RecognizedLine>{}));
    }
};

// A renamed, dated screenshot: a file of size bytes written under folder as
// name, and its record in the month of date.
inline ActivityRecord renamedShot(const QString &folder, const QString &name, const QString &title,
                                  const QDateTime &date, int size, char fill)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(size, fill));
    ActivityRecord record;
    record.id = QUuid::createUuid();
    record.currentFileURL = QUrl::fromLocalFile(path);
    record.originalFileURL = record.currentFileURL;
    record.originalFilename = name;
    record.currentFilename = name;
    record.periodKey = ReportPeriod(date.date().year(), date.date().month()).key();
    record.activityDate = Moment::fromDateTime(date);
    record.dateNeedsConfirmation = false;
    record.renameStatus = RenameStatus::renamed;
    record.activityTitle = title;
    return record;
}

// What a model runs over: a temporary folder holding the record store
// ("data"), settings in memory, the system clock and real file work.
struct ModelFixture
{
    QTemporaryDir root;
    SystemClock clock;
    FileOps fileOps;
    InMemoryKeyValueStore values;
    AppSettings settings{values};
    ActivityStore store{root.filePath(QStringLiteral("data")), clock, fileOps};
    ResourceLocator resources;

    // The shipped dictionary, when it loads.
    std::optional<KnowledgeBase> shippedDictionary() const
    {
        if (auto loaded = KnowledgeBase::load(resources))
            return loaded.value();
        return std::nullopt;
    }

    // A model over the fixture, started at start (else now), whose calendar
    // service was never granted the user's calendars.
    std::unique_ptr<AppModel> makeModel(TextRecognizing &recognizer, std::optional<KnowledgeBase> knowledge,
                                        std::optional<QDateTime> start = std::nullopt)
    {
        CalendarConsent consent;
        consent.load = []() { return std::optional<bool>(false); };
        consent.save = [](bool) { return Result<void>(); };
        auto calendar = std::make_unique<CalendarService>(root.filePath(QStringLiteral("kalender")),
                                                          root.filePath(QStringLiteral("tidak-ada.ics")), consent);
        return std::make_unique<AppModel>(store, settings, recognizer, std::move(knowledge), start.value_or(clock.now()),
                                          resources, clock, fileOps, std::move(calendar));
    }
};

} // namespace Lumio::Bench
