#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>

namespace Lumio::Test {

// Bounded random-input runs for readers of outside data. Inputs are
// mutations of small valid files (bytes flipped, cut, repeated, spliced,
// numbers swapped for extreme ones), drawn from a fixed seed so a run
// repeats. Before each input is tried it is written to
// <temp>/lumio-random-<name>.last: when a sanitizer stops the run, that file
// is the input to keep among the fixtures.
struct RandomInputs
{
    QString name;
    QList<QByteArray> seeds;
    // Fragments worth inserting: keywords and delimiters of the format.
    QList<QByteArray> dictionary;
    int iterations = 4000;
    // The run also stops after this long (sanitizer builds are slow).
    int milliseconds = 3000;
    qsizetype maxSize = 1 << 16;
    quint32 seed = 20261214;

    // Runs check on every fixture, then on each seed, then on mutations;
    // returns the number of inputs tried.
    int run(const std::function<void(const QByteArray &)> &check) const;
};

// The files of a fixtures folder (the test's data folder / relative), sorted.
QList<QByteArray> fixtures(const QString &relative);

} // namespace Lumio::Test
