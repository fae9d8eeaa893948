/*
 * Drives repeatable fuzz runs: run feeds check the stored fixtures, the seeds, then mutations of
 * randomly picked seeds until the iteration count or time budget ends. mutate applies one to four
 * random edits per input, using the dictionary and other seeds as material, and clamps the result
 * to maxSize. remember writes each input to a temp file just before it is checked, so the last one
 * survives a crash.
 */
#include "Support/RandomInputs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

namespace Lumio::Test {

namespace {

// Texts that case 6 of mutate puts in place of a run of digits, including non-numeric literals.
const QList<QByteArray> extremes{"0",         "-1",    "1e20",  "9e15",     "-9e15", "1e308", "-1e308",
                                 "2147483648", "9223372036854775808",  "0.5",   "-0",    "1e-400",
                                 "99999999999999999999999", "\"\"", "null", "true", "[]", "{}"};

void remember(const QString &name, const QByteArray &input)
{
    QFile file(QDir::temp().filePath(QStringLiteral("lumio-random-%1.last").arg(name)));
    // Truncate keeps only the latest input; if the file cannot be opened the run goes on without
    // it.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(input);
}

QByteArray mutate(QRandomGenerator &random, QByteArray input, const RandomInputs &setup)
{
    // bounded(4) gives 0 to 3, so one to four edits.
    const int rounds = 1 + int(random.bounded(4));
    for (int round = 0; round < rounds; ++round) {
        const qsizetype size = input.size();
        const qsizetype at = size > 0 ? qsizetype(random.bounded(quint32(size))) : 0;
        // For an empty input at and span are 0; for size 10 and at 7 span is 1 to 3, never past
        // the end or above 64.
        const qsizetype span = size > at ? 1 + qsizetype(random.bounded(quint32(std::min<qsizetype>(size - at, 64)))) : 0;
        switch (random.bounded(9)) {
        case 0: // flip a byte
            if (size > 0)
                input[at] = char(random.bounded(256));
            break;
        case 1: // insert a byte
            input.insert(at, char(random.bounded(256)));
            break;
        case 2: // remove a run
            input.remove(at, span);
            break;
        case 3: // repeat a run
            // The copies go in before the original run, so it then appears two to nine times.
            input.insert(at, input.mid(at, span).repeated(1 + int(random.bounded(8))));
            break;
        case 4: // cut the end
            // at is below size, so a non-empty input always loses at least its last byte.
            input.truncate(at);
            break;
        case 5: { // a fragment of the format
            if (!setup.dictionary.isEmpty())
                input.insert(at, setup.dictionary.at(random.bounded(int(setup.dictionary.size()))));
            break;
        }
        case 6: { // an extreme number in place of a digit run
            qsizetype start = at;
            // The run starts at the first digit at or after at and takes digits and dots, so
            // "3.14" goes whole while a minus sign stays; with no digit left the text lands at the
            // end.
            while (start < size && !(input.at(start) >= '0' && input.at(start) <= '9'))
                ++start;
            qsizetype end = start;
            while (end < size && ((input.at(end) >= '0' && input.at(end) <= '9') || input.at(end) == '.'))
                ++end;
            input.replace(start, end - start, extremes.at(random.bounded(int(extremes.size()))));
            break;
        }
        case 7: { // splice with another seed
            const QByteArray &other = setup.seeds.at(random.bounded(int(setup.seeds.size())));
            if (!other.isEmpty()) {
                const qsizetype from = qsizetype(random.bounded(quint32(other.size())));
                // Keeps the input up to at and continues with the other seed's tail from a random
                // point.
                input = input.left(at) + other.mid(from);
            }
            break;
        }
        default: // a non-ASCII or control byte sequence
            static const QList<QByteArray> odd{"\xC3\xA9", "\xE2\x80\xA6", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF",
                                               "\xED\xA0\x80", "\xC0\xAF", QByteArray("\0", 1), "\r", "\\u0000", "\\ud800"};
            input.insert(at, odd.at(random.bounded(int(odd.size()))));
            break;
        }
    }
    // Repeats and splices can grow an input, so the cap holds every round's total.
    if (input.size() > setup.maxSize)
        input.truncate(setup.maxSize);
    return input;
}

} // namespace

int RandomInputs::run(const std::function<void(const QByteArray &)> &check) const
{
    int tried = 0;
    // Every input goes through remember before check, so a crash in check leaves it on disk.
    const auto attempt = [&](const QByteArray &input) {
        remember(name, input);
        check(input);
        ++tried;
    };
    for (const QByteArray &fixture : fixtures(QStringLiteral("data/random/") + name))
        attempt(fixture);
    for (const QByteArray &input : seeds)
        attempt(input);
    // Mutations start from a seed, so with none only fixtures are tried.
    if (seeds.isEmpty())
        return tried;
    QRandomGenerator random(seed);
    QElapsedTimer clock;
    clock.start();
    // Whichever of the two limits comes first ends the run; time spent in check counts too.
    for (int n = 0; n < iterations && clock.elapsed() < milliseconds; ++n)
        attempt(mutate(random, seeds.at(random.bounded(int(seeds.size()))), *this));
    return tried;
}

QList<QByteArray> fixtures(const QString &relative)
{
    const QString root = qEnvironmentVariable("LUMIO_TEST_DATA");
    QList<QByteArray> out;
    // Without LUMIO_TEST_DATA there are no fixtures; a missing folder also gives none, and
    // unreadable files are skipped.
    if (root.isEmpty())
        return out;
    const QDir folder(QDir(root).filePath(relative));
    for (const QString &file : folder.entryList(QDir::Files, QDir::Name)) {
        QFile input(folder.filePath(file));
        if (input.open(QIODevice::ReadOnly))
            out.append(input.readAll());
    }
    return out;
}

} // namespace Lumio::Test
