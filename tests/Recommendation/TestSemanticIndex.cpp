/*
 * Checks how SemanticIndex turns a text into one embedding vector and ranks candidates against a
 * query, using a fake model whose token vectors are keyed by exact text and which logs every text
 * it is asked for. Each test builds an IndexWithFake, primes the fake with vectors for the texts
 * it should know, and then calls vector or closest. It compares both the results and the fake's
 * log, so the log shows which lookups reached the model and which were answered by the index's
 * cache. One test runs the index on many threads at once to check that concurrent lookups agree
 * and still share cached results.
 */
#include <cmath>
#include <limits>

#include <QMutex>
#include <QTest>
#include <QtConcurrent>

#include "Recommendation/EmbeddingModel.h"
#include "Recommendation/SemanticIndex.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Qt::StringLiterals;

namespace SemanticIndexTests {

namespace {

using Vectors = QList<QList<double>>;

// Token vectors by the exact text asked for; other texts fail. Counts the
// texts it was asked to embed.
class FakeEmbedding final : public EmbeddingModel
{
public:
    explicit FakeEmbedding(int dimension, QHash<QString, Vectors> vectors = {})
        : m_dimension(dimension), m_vectors(std::move(vectors))
    {
    }

    int dimension() const override { return m_dimension; }
    std::optional<Vectors> tokenVectors(const QString &text) const override
    {
        // The lock covers both the log append and the lookup because tokenVectors is const yet
        // runs on many threads at once in manyThreadsShareOneIndex, while set may insert; the log
        // is mutable for the same reason.
        QMutexLocker locker(&m_lock);
        m_asked.append(text);
        if (!m_vectors.contains(text))
            return std::nullopt;
        return m_vectors.value(text);
    }
    // Lets a test add or change vectors after the index is built, for example to make a text that
    // failed earlier succeed on the next lookup.
    void set(const QString &text, const Vectors &vectors)
    {
        QMutexLocker locker(&m_lock);
        m_vectors.insert(text, vectors);
    }
    QStringList asked() const
    {
        QMutexLocker locker(&m_lock);
        return m_asked;
    }

private:
    int m_dimension;
    QHash<QString, Vectors> m_vectors;
    mutable QStringList m_asked;
    mutable QMutex m_lock;
};

// Takes a raw pointer to the fake before ownership moves into the index, so a test can still prime
// vectors and read the log through fake.
struct IndexWithFake
{
    explicit IndexWithFake(int dimension, QHash<QString, Vectors> vectors = {})
    {
        auto model = std::make_unique<FakeEmbedding>(dimension, std::move(vectors));
        fake = model.get();
        index = std::make_unique<SemanticIndex>(std::move(model));
    }
    FakeEmbedding *fake = nullptr;
    std::unique_ptr<SemanticIndex> index;
};

// Used as a token component by the closest row whose score is not a number.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TestSemanticIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blankTextsHaveNoVector_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces and tabs") << u"  \t  "_s;
        QTest::newRow("line feeds") << u"\n\n"_s;
        QTest::newRow("mixed") << u" \n\t\n "_s;
        QTest::newRow("no-break space") << u"\u00A0 "_s;
    }
    // The fake holds a vector under the prepared form of the blank text, so an index that did
    // embed it would get an answer; instead both lookups must return no vector and the model must
    // never be asked, the no-break space row included.
    void blankTextsHaveNoVector()
    {
        QFETCH(QString, text);
        IndexWithFake f(2, {{SemanticIndex::prepared(text), {{1, 0}}}});
        QVERIFY(!f.index->vector(text));
        QVERIFY(!f.index->vector(text));
        QCOMPARE(f.fake->asked(), QStringList());
    }

    void vectorIsNormalisedSumOfTokens_data()
    {
        QTest::addColumn<int>("dimension");
        QTest::addColumn<Vectors>("tokens");
        QTest::addColumn<QList<float>>("expected");
        QTest::newRow("two tokens") << 2 << Vectors{{3, 0}, {0, 4}} << QList<float>{0.6f, 0.8f};
        QTest::newRow("one token already unit") << 3 << Vectors{{0, 1, 0}} << QList<float>{0, 1, 0};
        QTest::newRow("longer tokens cut to dimension") << 2 << Vectors{{3, 4, 100}} << QList<float>{0.6f, 0.8f};
        QTest::newRow("shorter tokens padded") << 3 << Vectors{{0, 2}, {0, 0, 0}} << QList<float>{0, 1, 0};
        QTest::newRow("all zero stays zero") << 2 << Vectors{{1, 0}, {-1, 0}} << QList<float>{0, 0};
    }
    // Expected values come from summing the tokens and dividing by the length: {3,0} plus {0,4} is
    // {3,4}, length 5, giving {0.6,0.8}. Tokens longer than the dimension lose their tail, and
    // shorter ones count as zero-padded. {1,0} plus {-1,0} sums to zero and must stay zero rather
    // than be divided by a zero length. The 1e-6 tolerance allows for the floats the index
    // returns.
    void vectorIsNormalisedSumOfTokens()
    {
        QFETCH(int, dimension);
        QFETCH(Vectors, tokens);
        QFETCH(QList<float>, expected);
        IndexWithFake f(dimension, {{u"rapat"_s, tokens}});
        const auto vector = f.index->vector(u"rapat"_s);
        QVERIFY(vector);
        QCOMPARE(vector->size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(std::abs(vector->at(i) - expected.at(i)) < 1e-6, qPrintable(QString::number(i)));
    }

    void textsShareCacheEntries_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("embedded");
        const QString long600 = QString(600, u'a');
        QTest::newRow("same text") << u"rapat"_s << u"rapat"_s << QStringList{u"rapat"_s};
        QTest::newRow("line feed or space")
            << u"rapat\ntim"_s << u"rapat tim"_s << QStringList{u"rapat tim"_s};
        QTest::newRow("differ after 600 characters")
            << long600 + u"x"_s << long600 + u"y"_s << QStringList{long600};
        QTest::newRow("a character cut whole at 600")
            << QString(599, u'a') + u"e\u0301x"_s << QString(599, u'a') + u"e\u0301"_s
            << QStringList{QString(599, u'a') + u"e\u0301"_s};
        QTest::newRow("outer spaces kept in the key")
            << u"\nrapat "_s << u"rapat"_s << QStringList{u" rapat "_s, u"rapat"_s};
    }
    // Only the texts in embedded get vectors, and the log must equal that list, so each key is
    // embedded once and the second text is served from the cache. In the prepared key a line feed
    // becomes a space and the text is cut at 600 characters. A cut inside a letter and its
    // combining accent keeps the whole pair, giving 601 code units here. Outer whitespace is not
    // trimmed, so a leading line feed gives ' rapat ', distinct from 'rapat'.
    void textsShareCacheEntries()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, embedded);
        IndexWithFake f(1);
        for (const QString &text : embedded)
            f.fake->set(text, {{1}});
        QVERIFY(f.index->vector(first));
        QVERIFY(f.index->vector(second));
        QCOMPARE(f.fake->asked(), embedded);
    }

    // Failures are not cached. An unknown text and a text with an empty token list both give no
    // vector, and after rapat gets a vector the next lookup asks the model again. The final lookup
    // is served from the cache, so rapat appears twice in the log, not three times.
    void failuresAreTriedAgain()
    {
        IndexWithFake f(2);
        QVERIFY(!f.index->vector(u"rapat"_s));
        f.fake->set(u"kosong"_s, {});
        QVERIFY(!f.index->vector(u"kosong"_s)); // no tokens
        f.fake->set(u"rapat"_s, {{1, 0}});
        QCOMPARE(f.index->vector(u"rapat"_s), QList<float>({1, 0}));
        QVERIFY(f.index->vector(u"rapat"_s));
        QCOMPARE(f.fake->asked(), QStringList({u"rapat"_s, u"kosong"_s, u"rapat"_s}));
    }

    void withoutModelNothingCompares_data()
    {
        QTest::addColumn<bool>("systemModel");
        QTest::newRow("no model") << false;
        QTest::newRow("platform model") << true;
    }
    // Whether the model is null or the platform model, the test expects neither a vector nor any
    // closest match for this text.
    void withoutModelNothingCompares()
    {
        QFETCH(bool, systemModel);
        SemanticIndex index(systemModel ? std::make_unique<SystemEmbeddingModel>() : nullptr);
        QVERIFY(!index.vector(u"rapat koordinasi"_s));
        QCOMPARE(index.closest({u"rapat"_s, u"review"_s}, u"rapat koordinasi"_s, 5), QStringList());
    }

    void closest_data()
    {
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QString>("query");
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("most similar first")
            << QStringList{u"c"_s, u"b"_s, u"a"_s} << u"q"_s << qsizetype(3) << QStringList{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("equal scores keep their order")
            << QStringList{u"d"_s, u"c"_s, u"b"_s, u"a"_s} << u"q"_s << qsizetype(4)
            << QStringList{u"a"_s, u"d"_s, u"b"_s, u"c"_s};
        QTest::newRow("limit cuts")
            << QStringList{u"c"_s, u"b"_s, u"a"_s} << u"q"_s << qsizetype(1) << QStringList{u"a"_s};
        QTest::newRow("limit 0") << QStringList{u"a"_s} << u"q"_s << qsizetype(0) << QStringList{};
        QTest::newRow("limit beyond the comparable ones")
            << QStringList{u"tanpa"_s, u"c"_s, u"a"_s} << u"q"_s << qsizetype(10) << QStringList{u"a"_s, u"c"_s};
        QTest::newRow("no candidate has a vector")
            << QStringList{u"tanpa"_s, u"lain"_s} << u"q"_s << qsizetype(5) << QStringList{};
        QTest::newRow("query without a vector")
            << QStringList{u"a"_s, u"b"_s} << u"tanpa"_s << qsizetype(5) << QStringList{};
        QTest::newRow("a score that is not a number keeps its place")
            << QStringList{u"c"_s, u"nan"_s, u"b"_s, u"a"_s} << u"q"_s << qsizetype(4)
            << QStringList{u"a"_s, u"nan"_s, u"b"_s, u"c"_s};
        QTest::newRow("answered as given")
            << QStringList{u"c"_s, u"b\nx"_s} << u"q"_s << qsizetype(2) << QStringList{u"b\nx"_s, u"c"_s};
    }
    // Against q = {1,0}, a scores 1, b {3,4} and d {6,8} both normalise to {0.6,0.8} and score
    // 0.6, and c scores 0. Ties keep candidate order, so d, listed before b, comes first.
    // Candidates without a vector, such as tanpa and lain, are left out, so a limit of 10 still
    // returns only a and c. The NaN candidate stays at its input index 1. 'b\nx' is looked up
    // under its prepared key 'b x' but returned as given.
    void closest()
    {
        QFETCH(QStringList, candidates);
        QFETCH(QString, query);
        QFETCH(qsizetype, limit);
        QFETCH(QStringList, expected);
        IndexWithFake f(2, {
                               {u"q"_s, {{1, 0}}},
                               {u"a"_s, {{1, 0}}},
                               {u"b"_s, {{3, 4}}},
                               {u"d"_s, {{6, 8}}},
                               {u"b x"_s, {{3, 4}}},
                               {u"c"_s, {{0, 1}}},
                               {u"nan"_s, {{notANumber, 1}}},
                           });
        QCOMPARE(f.index->closest(candidates, query, limit), expected);
    }

    // Forty texts are each requested 25 times, giving 1000 lookups across the thread pool. Each
    // result must equal the one for the same text in the first round. The model must be asked
    // fewer than 1000 times, which holds only if threads reuse each other's cached vectors.
    void manyThreadsShareOneIndex()
    {
        QHash<QString, Vectors> vectors;
        QStringList texts;
        for (int i = 0; i < 40; ++i) {
            texts.append(u"teks "_s + QString::number(i));
            vectors.insert(texts.last(), {{double(i), 1}});
        }
        IndexWithFake f(2, vectors);
        QStringList work;
        for (int round = 0; round < 25; ++round)
            work += texts;
        const QList<std::optional<QList<float>>> results =
            QtConcurrent::blockingMapped(work, [&](const QString &text) { return f.index->vector(text); });
        for (qsizetype i = 0; i < work.size(); ++i)
            QCOMPARE(results.at(i), results.at(i % texts.size()));
        QVERIFY(f.fake->asked().size() < work.size());
    }
};

LUMIO_TEST_GUILESS_MAIN(TestSemanticIndex)

} // namespace SemanticIndexTests
#include "TestSemanticIndex.moc"
