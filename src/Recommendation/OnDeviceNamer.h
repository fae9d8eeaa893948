#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "Recommendation/LanguageModel.h"
#include "Utils/Result.h"

namespace Lumio {

class SemanticIndex;

// Asks the on-device language model for three activity names for one
// screenshot, written the way the user writes names: the fixed instructions,
// the choice of the user's earlier names as style examples, the prompt, and
// the cleaning of the answer. Everything but the request itself is a plain
// function of its arguments and may run on any thread.
namespace OnDeviceNamer {

constexpr qsizetype promptCandidates = 8;
constexpr qsizetype promptTextCharacters = 1500;
constexpr qsizetype maxNameCharacters = 140;

// The instructions of every model session.
QString instructions();

// The examples that share the most words (of more than two characters)
// with query, at most similar of them, best first and earlier ones first
// among equals; then those of the first recent examples not listed yet.
// Examples equal in folded form count once, as first written.
QStringList closestExamples(const QStringList &examples, const QString &query, qsizetype similar, qsizetype recent);
// The style examples of the prompt (at most 16): by shared words with the
// screen text and the candidates, or, given an index, first the ten closest
// in meaning.
QStringList styleExamples(const QStringList &examples, const QString &ocrText, const QStringList &candidates,
                          SemanticIndex *semantic = nullptr);
QString prompt(const QString &ocrText, const QStringList &candidates, const QStringList &examples,
               const QStringList &tribes);
// The whole request for one screenshot: the first eight candidates, the
// style examples chosen from all examples, and the prompt.
GenerationRequest request(const QString &ocrText, const QStringList &candidates, const QStringList &examples,
                          const QStringList &tribes);

// Gives the words of name the spelling that the sources use for them, for
// words with a capital after their first letter (acronyms, brand names);
// the first spelling met wins. Only letter case changes.
QString restoreCasing(const QString &name, const QStringList &sources);
// The model's names made fit for use, in the model's order: trimmed of
// blanks and trailing punctuation, inner blanks joined, kept only with 2 to
// 18 words and at most 140 characters and once per folded form, known
// spellings restored, first letter raised.
QStringList clean(const QStringList &names, const QStringList &casingFrom);

// Why the model cannot be used now, or nothing when it can.
std::optional<QString> unavailableReason(const LanguageModel &model);

// One request to the model in a fresh session; the cleaned names, possibly
// none. Fails when the model is unavailable, refuses, fails, or answers
// something that is not a list of names. Blocks until the model answers:
// run it on a worker thread. examples: all of the user's earlier names,
// newest first; candidates: all of the record's candidates in rank order.
Result<QStringList> suggestNames(LanguageModel &model, const QString &ocrText, const QStringList &candidates,
                                 const QStringList &examples, const QStringList &tribes);

} // namespace OnDeviceNamer

} // namespace Lumio
