/*
 * Tests OnDeviceNamer, which asks a language model for activity names for a screenshot. It chooses
 * the user's own past names as style examples, either by shared words through closestExamples or,
 * in styleExamples, first by meaning through a SemanticIndex. It then builds fixed instructions
 * and a prompt, sends one GenerationRequest, reads the JSON answer through NameSuggestions and
 * cleans the names: trimming, word and length limits, de-duplication and casing restored from the
 * candidates. FakeLanguageModel records requests and returns a set answer, and RankedEmbedding
 * gives vectors whose order the test controls.
 */
#include <QJsonArray>
#include <QMutex>
#include <QTest>

#include "Recommendation/EmbeddingModel.h"
#include "Recommendation/NameSuggestions.h"
#include "Recommendation/OnDeviceNamer.h"
#include "Recommendation/SemanticIndex.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Qt::StringLiterals;

namespace OnDeviceNamerTests {

namespace {

// Answers every request with the same content or error; remembers the
// requests.
class FakeLanguageModel final : public LanguageModel
{
public:
    bool isAvailable() const override { return available; }
    // Every request is recorded before the fixed answer is returned, so tests can count calls and
    // inspect the prompt.
    Result<QJsonValue> respond(const GenerationRequest &request) override
    {
        requests.append(request);
        return answer;
    }

    bool available = true;
    // By default the answer is a readable object with an empty names list.
    Result<QJsonValue> answer = QJsonValue(QJsonObject{{u"names"_s, QJsonArray{}}});
    QList<GenerationRequest> requests;
};

// Every text is one token; the texts listed point along the first axis,
// the more so the earlier they stand; others along the second.
class RankedEmbedding final : public EmbeddingModel
{
public:
    // The ranking list sets which texts lie near the query and in what order.
    explicit RankedEmbedding(QStringList ranked) : m_ranked(std::move(ranked)) {}
    int dimension() const override { return 2; }
    std::optional<QList<QList<double>>> tokenVectors(const QString &text) const override
    {
        // The lock guards m_asked, which the const tokenVectors appends to and asked() copies.
        QMutexLocker locker(&m_lock);
        m_asked.append(text);
        const qsizetype at = m_ranked.indexOf(text);
        // Texts marked "Q:" are queries and point exactly along the first axis.
        if (text.startsWith(u"Q:"_s))
            return QList<QList<double>>{{1, 0}};
        if (at < 0)
            return QList<QList<double>>{{0, 1}};
        // Index 0 gives {1, 0}, index 1 gives {1, 0.1}, and so on: the later in the list, the
        // further from the first axis.
        return QList<QList<double>>{{1, 0.1 * double(at)}};
    }
    QStringList asked() const
    {
        QMutexLocker locker(&m_lock);
        return m_asked;
    }

private:
    QStringList m_ranked;
    mutable QStringList m_asked;
    mutable QMutex m_lock;
};

// Gives "stem i" for i from from on, e.g. numbered("Nama", 3) gives Nama 1, Nama 2, Nama 3.
QStringList numbered(const QString &stem, int count, int from = 1)
{
    QStringList out;
    for (int i = from; i < from + count; ++i)
        out.append(stem + u' ' + QString::number(i));
    return out;
}

// "kata1 kata2 …": count words.
QString words(int count)
{
    // words(3) gives "kata1 kata2 kata3".
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out.append(u"kata"_s + QString::number(i));
    return out.join(u' ');
}

} // namespace

class TestOnDeviceNamer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The instructions are pinned character for character, so any change in their wording fails
    // here.
    void instructionsAreSixLines()
    {
        const QString text = OnDeviceNamer::instructions();
        QCOMPARE(text.size(), 646);
        const QStringList lines = text.split(u'\n');
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.first(), u"Anda membantu Tenaga Ahli menamai screenshot bukti kerja untuk Log Aktivitas Harian."_s);
        QCOMPARE(lines.last(),
                 u"Kandidat dari kamus hanya petunjuk isi, bukan gaya. Jangan mengarang hal yang tidak ada di teks screenshot."_s);
    }

    // Examples are ranked by how many distinct words longer than two characters they share with
    // the query, ties keeping list order, up to `similar`. Then up to `recent` are taken from the
    // start of the list.
    void closestExamples_data()
    {
        QTest::addColumn<QStringList>("examples");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("similar");
        QTest::addColumn<int>("recent");
        QTest::addColumn<QStringList>("expected");
        const QStringList meetings{u"Rapat koordinasi tim"_s, u"Rapat koordinasi program"_s,
                                   u"Sosialisasi program baru"_s, u"Review desain"_s};
        // Trace: meetings[1] shares three words, [0] two, [2] one (program) and [3] none, so [3]
        // is left out.
        QTest::newRow("more shared words first, earlier among equals")
            << meetings << u"Rapat koordinasi program"_s << 10 << 0
            << QStringList{meetings[1], meetings[0], meetings[2]};
        QTest::newRow("similar part capped")
            << meetings << u"Rapat koordinasi program"_s << 2 << 0 << QStringList{meetings[1], meetings[0]};
        // Recent covers only the first two entries; [1] is already chosen and is skipped without a
        // replacement, leaving just [0].
        QTest::newRow("a similar one is not listed again as recent")
            << meetings << u"Rapat koordinasi program"_s << 1 << 2 << QStringList{meetings[1], meetings[0]};
        // Only "Review desain" shares "desain"; the two recent ones, [0] and [1], follow.
        QTest::newRow("recent names added after the similar ones")
            << meetings << u"desain"_s << 10 << 2 << QStringList{meetings[3], meetings[0], meetings[1]};
        QTest::newRow("nothing shared: the first recent ones")
            << meetings << u"zzz yyy"_s << 10 << 2 << QStringList{meetings[0], meetings[1]};
        QTest::newRow("words of two characters never overlap")
            << QStringList{u"Review UI di Figma"_s, u"Rapat tim"_s} << u"ui di"_s << 10 << 1
            << QStringList{u"Review UI di Figma"_s};
        QTest::newRow("a shared word counts once")
            << QStringList{u"Rapat rapat rapat"_s, u"Rapat koordinasi"_s} << u"rapat koordinasi rapat"_s << 10 << 0
            << QStringList{u"Rapat koordinasi"_s, u"Rapat rapat rapat"_s};
        // Extra spaces, case and accents fold away, so three spellings count as one name, listed
        // under its first spelling.
        QTest::newRow("same folded name once, first spelling")
            << QStringList{u"Rapat  TIM"_s, u"rapat tim"_s, u"Rápat Tim"_s, u"Rapat"_s} << u"rapat"_s << 10 << 6
            << QStringList{u"Rapat  TIM"_s, u"Rapat"_s};
        QTest::newRow("punctuation keeps words apart")
            << QStringList{u"Rapat, tim"_s} << u"rapat tim"_s << 10 << 0 << QStringList{u"Rapat, tim"_s};
        QTest::newRow("none asked") << meetings << u"rapat"_s << 0 << 0 << QStringList{};
        QTest::newRow("no examples") << QStringList{} << u"rapat"_s << 10 << 6 << QStringList{};
    }
    void closestExamples()
    {
        QFETCH(QStringList, examples);
        QFETCH(QString, query);
        QFETCH(int, similar);
        QFETCH(int, recent);
        QFETCH(QStringList, expected);
        QCOMPARE(OnDeviceNamer::closestExamples(examples, query, similar, recent), expected);
    }

    // The screen text shares nothing, but the candidate's word "sinkronisasi" matches; ten similar
    // names are taken in list order, then the six recent ones from the list's start.
    void styleExamplesByWords()
    {
        // Six recent names that share nothing, then twenty that share a
        // candidate's word: ten similar and six recent.
        const QStringList examples = numbered(u"Catatan"_s, 6) + numbered(u"Sinkronisasi"_s, 20);
        const QStringList chosen =
            OnDeviceNamer::styleExamples(examples, u"layar tanpa kata sama"_s, {u"Sinkronisasi data"_s});
        QCOMPARE(chosen, numbered(u"Sinkronisasi"_s, 10) + numbered(u"Catatan"_s, 6));
    }

    void styleExamplesByMeaning()
    {
        const QStringList examples{u"Ulasan A"_s, u"Rapat B"_s, u"rapat b"_s, u"Catatan C"_s, u"Diskusi D"_s};
        auto model = std::make_unique<RankedEmbedding>(QStringList{u"Diskusi D"_s, u"Rapat B"_s});
        RankedEmbedding *embedding = model.get();
        SemanticIndex index(std::move(model));
        // The meaning query starts with the first three candidates: "Q:" marks it.
        const QStringList chosen = OnDeviceNamer::styleExamples(
            examples, u"teks\nlayar catatan"_s, {u"Q: satu"_s, u"dua"_s, u"tiga"_s, u"empat"_s}, &index);
        // By meaning all distinct ones, best first (ten at most); nothing is left for words.
        QCOMPARE(chosen, QStringList({u"Diskusi D"_s, u"Rapat B"_s, u"Ulasan A"_s, u"Catatan C"_s}));
        // The meaning query joins the first three candidates with ". " and then the screen text
        // with its line break turned into a space; the fourth candidate is left out.
        QVERIFY(embedding->asked().contains(u"Q: satu. dua. tiga. teks layar catatan"_s));
        // "rapat b" folds to the same name as "Rapat B", so it is dropped before being embedded.
        QVERIFY(!embedding->asked().contains(u"rapat b"_s));
    }

    void styleExamplesMeaningThenWords()
    {
        // Eleven examples: the index picks ten, the one left is chosen by words.
        const QStringList examples = numbered(u"Nama"_s, 11);
        // An empty ranking puts every example on the second axis, so the index keeps list order
        // and picks Nama 1 to Nama 10.
        SemanticIndex index(std::make_unique<RankedEmbedding>(QStringList{}));
        const QStringList chosen = OnDeviceNamer::styleExamples(examples, u"layar"_s, {u"Q: calon"_s}, &index);
        QCOMPARE(chosen, numbered(u"Nama"_s, 11));
    }

    // The prompt lists the tribes (when any), the examples as dashed lines, the numbered
    // candidates, and the screen text with its lines joined by " | ", followed by a fixed tail.
    void prompt_data()
    {
        QTest::addColumn<QString>("ocrText");
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QStringList>("examples");
        QTest::addColumn<QStringList>("tribes");
        QTest::addColumn<QString>("expected");
        const QString tail = u"\n\nBerikan 3 nama aktivitas terbaik untuk screenshot ini, urut dari yang paling tepat. "
                             u"Pakai kandidat apa adanya bila sudah tepat."_s;
        QTest::newRow("everything")
            << u"Rapat\nZRT"_s << QStringList{u"Rapat Koordinasi"_s, u"Review Desain"_s}
            << QStringList{u"Sinkronisasi ORVEK"_s, u"Rapat mingguan"_s} << QStringList{u"Tribe A"_s, u"Tribe B"_s}
            << u"Tribe pengguna: Tribe A, Tribe B.\n"
               u"Contoh nama aktivitas milik pengguna:\n- Sinkronisasi ORVEK\n- Rapat mingguan\n\n"
               u"Kandidat dari kamus dan riwayat (urut paling mungkin):\n1. Rapat Koordinasi\n2. Review Desain\n\n"
               u"Teks screenshot (OCR):\nRapat | ZRT"_s
                   + tail;
        // With nothing given, the tribe line disappears while the other headings stay, each
        // followed by empty lines.
        QTest::newRow("empty sections keep their headings")
            << QString() << QStringList{} << QStringList{} << QStringList{}
            << u"Contoh nama aktivitas milik pengguna:\n\n\n"
               u"Kandidat dari kamus dan riwayat (urut paling mungkin):\n\n\n"
               u"Teks screenshot (OCR):\n"_s
                   + tail;
    }
    void prompt()
    {
        QFETCH(QString, ocrText);
        QFETCH(QStringList, candidates);
        QFETCH(QStringList, examples);
        QFETCH(QStringList, tribes);
        QFETCH(QString, expected);
        QCOMPARE(OnDeviceNamer::prompt(ocrText, candidates, examples, tribes), expected);
    }

    // 1000 "baris" joined by " | " make 7997 characters; the cut to 1500 happens after joining, so
    // no line break is left and separators count towards the limit.
    void promptCutsScreenTextAfterJoiningLines()
    {
        QStringList lines;
        for (int i = 0; i < 1000; ++i)
            lines.append(u"baris"_s);
        const QString prompt = OnDeviceNamer::prompt(lines.join(u'\n'), {}, {}, {});
        const QString head = u"Teks screenshot (OCR):\n"_s;
        const qsizetype start = prompt.indexOf(head) + head.size();
        const qsizetype end = prompt.indexOf(u"\n\nBerikan"_s);
        const QString text = prompt.mid(start, end - start);
        QCOMPARE(text.size(), 1500);
        QVERIFY(text.startsWith(u"baris | baris | "_s));
        QVERIFY(!text.contains(u'\n'));
    }

    // Each whole word of the name (letters and digits) takes the first spelling found in the
    // sources that has a capital after its first letter; separators and spacing stay as they are.
    void restoreCasing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first spelling wins") << u"pakai ios"_s << QStringList{u"iOS"_s, u"IOS"_s} << u"pakai iOS"_s;
        QTest::newRow("only whole words") << u"uix baru"_s << QStringList{u"UI"_s} << u"uix baru"_s;
        QTest::newRow("each word by itself") << u"ui/ux"_s << QStringList{u"UI"_s, u"UX"_s} << u"UI/UX"_s;
        QTest::newRow("a capital only in front is not recorded")
            << u"review desain"_s << QStringList{u"Review Desain"_s} << u"review desain"_s;
        QTest::newRow("inner capital of a brand") << u"buka github"_s << QStringList{u"di GitHub"_s} << u"buka GitHub"_s;
        QTest::newRow("digits belong to the word") << u"cek v2api dan api"_s << QStringList{u"V2API"_s}
                                                   << u"cek V2API dan api"_s;
        QTest::newRow("separators and spacing stay")
            << u"rapat  (zrt)-orvek."_s << QStringList{u"ZRT, ORVEK"_s} << u"rapat  (ZRT)-ORVEK."_s;
        QTest::newRow("accented word") << u"tim édu"_s << QStringList{u"ÉDU"_s} << u"tim ÉDU"_s;
        QTest::newRow("no sources") << u"rapat zrt"_s << QStringList{} << u"rapat zrt"_s;
    }
    void restoreCasing()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, sources);
        QFETCH(QString, expected);
        QCOMPARE(OnDeviceNamer::restoreCasing(name, sources), expected);
    }

    // Kept names have 2 to 18 words and at most 140 characters. They are trimmed of blanks,
    // quotes, dashes and trailing punctuation, with inner whitespace collapsed and folded
    // duplicates dropped in model order. Casing is restored and the first letter raised.
    void clean_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("casing");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one word dropped") << QStringList{u"Rapat"_s} << QStringList{} << QStringList{};
        QTest::newRow("two and eighteen words kept")
            << QStringList{u"Rapat tim"_s, words(18)} << QStringList{} << QStringList{u"Rapat tim"_s, u"K"_s + words(18).mid(1)};
        QTest::newRow("nineteen words dropped") << QStringList{words(19)} << QStringList{} << QStringList{};
        // "Rapat " is 6 characters, so 134 a's make exactly 140 and 135 make 141.
        QTest::newRow("140 characters kept, 141 dropped")
            << QStringList{u"Rapat "_s + QString(134, u'a'), u"Rapat "_s + QString(135, u'a')} << QStringList{}
            << QStringList{u"Rapat "_s + QString(134, u'a')};
        QTest::newRow("full stop trimmed") << QStringList{u"Rapat koordinasi tim."_s} << QStringList{}
                                           << QStringList{u"Rapat koordinasi tim"_s};
        QTest::newRow("quotes and blanks around, blanks inside")
            << QStringList{u"  \"Rapat   koordinasi\"  "_s} << QStringList{} << QStringList{u"Rapat koordinasi"_s};
        QTest::newRow("line breaks and tabs inside")
            << QStringList{u"- Rapat\n\tkoordinasi;\n"_s} << QStringList{} << QStringList{u"Rapat koordinasi"_s};
        QTest::newRow("nothing left after trimming") << QStringList{u" .,;:-\"' "_s} << QStringList{} << QStringList{};
        QTest::newRow("same folded name kept once, model order")
            << QStringList{u"Sosialisasi program"_s, u"Rapat tim"_s, u"rapat  TIM"_s, u"Rápat tim"_s}
            << QStringList{} << QStringList{u"Sosialisasi program"_s, u"Rapat tim"_s};
        QTest::newRow("spellings restored, first letter raised")
            << QStringList{u"review desain ui dan orvek"_s}
            << QStringList{u"Review Desain UI"_s, u"Sinkronisasi ORVEK"_s}
            << QStringList{u"Review desain UI dan ORVEK"_s};
        // The restored "iOS" is then raised to "IOS" because it stands first.
        QTest::newRow("a restored first word is still raised")
            << QStringList{u"ios update"_s} << QStringList{u"iOS"_s} << QStringList{u"IOS update"_s};
        QTest::newRow("no cap on the count")
            << QStringList{u"satu dua"_s, u"tiga empat"_s, u"lima enam"_s, u"tujuh delapan"_s} << QStringList{}
            << QStringList{u"Satu dua"_s, u"Tiga empat"_s, u"Lima enam"_s, u"Tujuh delapan"_s};
    }
    void clean()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, casing);
        QFETCH(QStringList, expected);
        QCOMPARE(OnDeviceNamer::clean(names, casing), expected);
    }

    // The schema has one required property, names: an array of exactly three strings with a
    // description, and no top-level description.
    void answerSchema()
    {
        const QJsonObject schema = NameSuggestions::generationSchema();
        QCOMPARE(schema.value(u"type"_s).toString(), u"object"_s);
        QVERIFY(!schema.contains(u"description"_s));
        const QJsonObject properties = schema.value(u"properties"_s).toObject();
        QCOMPARE(properties.keys(), QStringList{u"names"_s});
        const QJsonObject names = properties.value(u"names"_s).toObject();
        QCOMPARE(names.value(u"type"_s).toString(), u"array"_s);
        QCOMPARE(names.value(u"items"_s).toObject().value(u"type"_s).toString(), u"string"_s);
        QCOMPARE(names.value(u"minItems"_s).toInt(), 3);
        QCOMPARE(names.value(u"maxItems"_s).toInt(), 3);
        QCOMPARE(names.value(u"description"_s).toString(),
                 u"Tiga nama aktivitas kerja dalam Bahasa Indonesia dengan gaya penulisan pengguna, urut dari yang paling tepat"_s);
        QCOMPARE(schema.value(u"required"_s).toArray(), QJsonArray{u"names"_s});
    }

    // Any length of string list is read; other shapes fail with InvalidInput, and a JSON string
    // that holds JSON text is not parsed.
    void readsGeneratedContent_data()
    {
        QTest::addColumn<QJsonValue>("content");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("three names") << QJsonValue(QJsonObject{{u"names"_s, QJsonArray{u"a b"_s, u"c d"_s, u"e f"_s}}})
                                     << true << QStringList{u"a b"_s, u"c d"_s, u"e f"_s};
        QTest::newRow("other counts are read too")
            << QJsonValue(QJsonObject{{u"names"_s, QJsonArray{u"a b"_s}}}) << true << QStringList{u"a b"_s};
        QTest::newRow("names missing") << QJsonValue(QJsonObject{{u"nama"_s, QJsonArray{}}}) << false << QStringList{};
        QTest::newRow("names not a list") << QJsonValue(QJsonObject{{u"names"_s, u"a b"_s}}) << false << QStringList{};
        QTest::newRow("a name not text")
            << QJsonValue(QJsonObject{{u"names"_s, QJsonArray{u"a b"_s, 3}}}) << false << QStringList{};
        QTest::newRow("not an object") << QJsonValue(QJsonArray{u"a b"_s}) << false << QStringList{};
        QTest::newRow("plain text") << QJsonValue(u"{\"names\":[]}"_s) << false << QStringList{};
    }
    void readsGeneratedContent()
    {
        QFETCH(QJsonValue, content);
        QFETCH(bool, readable);
        QFETCH(QStringList, names);
        const auto answer = NameSuggestions::fromGeneratedContent(content);
        QCOMPARE(answer.hasValue(), readable);
        if (readable) {
            QCOMPARE(answer->names, names);
            // Writing the names back out with generatedContent and reading them again must give
            // the same list.
            QCOMPARE(NameSuggestions::fromGeneratedContent(answer->generatedContent())->names, names);
        } else {
            QCOMPARE(answer.error().code, ErrorCode::InvalidInput);
        }
    }

    void unavailableReason()
    {
        // A default-built SystemLanguageModel is expected to report itself unavailable here, with
        // this fixed reason.
        QCOMPARE(OnDeviceNamer::unavailableReason(SystemLanguageModel()), std::optional<QString>(u"Model on-device belum tersedia."_s));
        FakeLanguageModel model;
        QCOMPARE(OnDeviceNamer::unavailableReason(model), std::nullopt);
        model.available = false;
        QCOMPARE(OnDeviceNamer::unavailableReason(model), std::optional<QString>(u"Model on-device belum tersedia."_s));
    }

    // Ten candidates are given but the prompt holds only the first eight; the tenth, "Sinkronisasi
    // ORVEK", still restores the casing of the answer, whose first letter is then raised.
    void requestAsksOnceWithEightCandidates()
    {
        FakeLanguageModel model;
        model.answer = QJsonValue(QJsonObject{{u"names"_s, QJsonArray{u"sinkronisasi orvek mingguan"_s}}});
        const QStringList candidates = numbered(u"Calon"_s, 9) + QStringList{u"Sinkronisasi ORVEK"_s};
        const auto names = OnDeviceNamer::suggestNames(model, u"layar\nteks"_s, candidates,
                                                       {u"Rapat mingguan"_s}, {u"ZRT"_s});
        QVERIFY(names);
        // Casing comes from every candidate, not only those in the prompt.
        QCOMPARE(*names, QStringList{u"Sinkronisasi ORVEK mingguan"_s});
        QCOMPARE(model.requests.size(), 1);
        const GenerationRequest &request = model.requests.first();
        QCOMPARE(request.instructions, OnDeviceNamer::instructions());
        QCOMPARE(request.schema, NameSuggestions::generationSchema());
        QVERIFY(request.includeSchemaInPrompt);
        QVERIFY(request.greedy);
        QCOMPARE(request.prompt, OnDeviceNamer::prompt(u"layar\nteks"_s, candidates.mid(0, 8),
                                                       {u"Rapat mingguan"_s}, {u"ZRT"_s}));
    }

    // Unavailable stops before any request is sent; a model error keeps its code; an unreadable
    // answer becomes InvalidInput after one request.
    void requestFailures_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<QJsonValue>("content");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("asked");
        QTest::newRow("unavailable") << false << false << QJsonValue(QJsonObject{}) << int(ErrorCode::Unavailable) << 0;
        QTest::newRow("refused") << true << true << QJsonValue() << int(ErrorCode::PermissionDenied) << 1;
        QTest::newRow("malformed") << true << false << QJsonValue(QJsonObject{{u"nama"_s, 1}})
                                   << int(ErrorCode::InvalidInput) << 1;
    }
    void requestFailures()
    {
        QFETCH(bool, available);
        QFETCH(bool, refuses);
        QFETCH(QJsonValue, content);
        QFETCH(int, code);
        QFETCH(int, asked);
        FakeLanguageModel model;
        model.available = available;
        model.answer = refuses ? Result<QJsonValue>(makeError(ErrorCode::PermissionDenied, u"ditolak"_s))
                               : Result<QJsonValue>(content);
        const auto names = OnDeviceNamer::suggestNames(model, u"teks"_s, {}, {}, {});
        QVERIFY(!names);
        QCOMPARE(int(names.error().code), code);
        QCOMPARE(model.requests.size(), asked);
    }

    // When every returned name fails cleaning ("Rapat" has one word, "..." trims to nothing), the
    // call succeeds with an empty list rather than an error.
    void answerWithoutUsableNamesIsEmpty()
    {
        FakeLanguageModel model;
        model.answer = QJsonValue(QJsonObject{{u"names"_s, QJsonArray{u"Rapat"_s, u"..."_s}}});
        const auto names = OnDeviceNamer::suggestNames(model, u"teks"_s, {}, {}, {});
        QVERIFY(names);
        QCOMPARE(*names, QStringList{});
    }
};

LUMIO_TEST_GUILESS_MAIN(TestOnDeviceNamer)

} // namespace OnDeviceNamerTests
#include "TestOnDeviceNamer.moc"
