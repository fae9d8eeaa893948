#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QHash>
#include <QImage>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "Core/AppModel.h"
#include "OCR/TextRecognizing.h"
#include "Platform/FileOps.h"
#include "Platform/InMemoryKeyValueStore.h"
#include "Platform/ResourceLocator.h"
#include "Recommendation/KnowledgeBase.h"
#include "Support/FakeClock.h"

namespace Lumio {
class ActivityStore;
class AppSettings;
}

namespace Lumio::Test {

// Reads "text" from files without an OCR engine: each file's text is set by
// the test (by file name), else "Teks <file name>". Files listed in failing
// cannot be read. Remembers which paths it was asked to read. With hold set,
// answers wait for answer() or cancelAll(); lanes is its parallelism.
class FakeRecognizer final : public TextRecognizing
{
public:
    QFuture<RecognitionResult> recognizeLines(const QString &imagePath) override;
    int parallelism() const override { return lanes; }
    void cancelAll() override;

    // Answers the held read of the file named name; false when none waits.
    bool answer(const QString &name);
    qsizetype heldCount() const { return m_held.size(); }

    QHash<QString, QString> texts;
    QSet<QString> failing;
    QStringList readPaths;
    bool hold = false;
    int lanes = 1;
    int cancelCalls = 0;

private:
    RecognitionResult resultFor(const QString &imagePath) const;

    QList<std::pair<QString, std::shared_ptr<QPromise<RecognitionResult>>>> m_held;
};

// A model over a temporary data folder and a temporary master folder
// "2026", on 10 March 2026 (period 2026-03), with the fake
// recogniser and the shipped dictionary.
class ModelHarness
{
public:
    ModelHarness();
    ~ModelHarness();

    // (Re)builds the model over the data folder; the settings and the record
    // store persist across builds.
    void build(std::optional<KnowledgeBase> knowledgeBase = shippedDictionary());
    static std::optional<KnowledgeBase> shippedDictionary();

    AppModel &model() { return *m_model; }
    AppSettings &settings() { return *m_settings; }
    ActivityStore &store() { return *m_store; }
    FakeRecognizer &recognizer() { return m_recognizer; }
    // The model built next may read the calendars; ics becomes one calendar
    // file in the data folder.
    void grantCalendar(const QByteArray &ics);
    // The model built next does its file work (copies) through fileOps.
    void useFileOps(FileOps *fileOps) { m_modelFileOps = fileOps; }
    // The record file of the model built next is written through fileOps.
    void useStoreFileOps(FileOps *fileOps);
    // The model built next reads with recognizer instead of the fake.
    void useRecognizer(TextRecognizing *recognizer) { m_override = recognizer; }
    FakeClock &clock() { return m_clock; }

    QString root() const { return m_root.path(); }
    QString dataDir() const;
    QString recordFile() const;
    QString master() const;
    QString monthFolder(int month = 3) const; // "03.Maret" under the master
    QString sources() const;                  // the user's own folder

    // Writes a small PNG or JPEG (by extension) whose pixels depend on seed.
    QString writeShot(const QString &folder, const QString &name, int seed);
    static QImage shot(int seed, int width = 320, int height = 200);

    // Writes the named shots into folder, each seeded by its place (1, 2, …).
    void writeShots(const QString &folder, const QStringList &names);
    // Rescans and waits until the named files are read in; their record ids
    // in the order of names, empty when the rescan does not finish in time.
    QList<QUuid> rescanFor(const QStringList &names);
    // Shots "shot1.png", … in the March folder, read in, and their dates
    // confirmed at noon on the given days of March 2026.
    QList<QUuid> datedShots(const QList<int> &days);

    // Files directly inside folder, sorted.
    static QStringList filesIn(const QString &folder);

    // True once no import, rescan, recognition, log file or save is under way.
    bool isIdle() const;
    // Waits until the log's files given to the writer so far are written and
    // their outcome is in the records; false when that takes too long.
    bool awaitLog();

private:
    QTemporaryDir m_root;
    FakeClock m_clock;
    FileOps m_fileOps;
    InMemoryKeyValueStore m_values;
    ResourceLocator m_resources;
    FakeRecognizer m_recognizer;
    TextRecognizing *m_override = nullptr;
    FileOps *m_modelFileOps = &m_fileOps;
    bool m_calendarGranted = false;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<ActivityStore> m_store;
    std::unique_ptr<AppModel> m_model;
};

} // namespace Lumio::Test
