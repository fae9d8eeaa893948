/*
 * Builds the request that asks the on-device language model for activity names for one screenshot,
 * then cleans the names it returns. suggestNames first checks that the model is available. It then
 * calls request, which keeps the first promptCandidates candidates, chooses style examples from
 * the user's earlier names by shared words, and writes the prompt. The structured answer is read
 * through NameSuggestions. clean then trims each name, filters it by word and grapheme count,
 * drops folded duplicates, restores mixed-case spellings found in the candidates and examples, and
 * raises the first character. No state is kept between calls.
 */
#include "Recommendation/OnDeviceNamer.h"

#include <algorithm>

#include <QRegularExpression>
#include <QSet>

#include "Recommendation/Graphemes.h"
#include "Recommendation/NameSuggestions.h"
#include "Recommendation/SemanticIndex.h"
#include "Renaming/TitleKey.h"

using namespace Qt::StringLiterals;

namespace Lumio::OnDeviceNamer {

namespace {

// How many of the ranked candidates lead the meaning query in styleExamples; candidates past this
// count are left out of that query.
constexpr qsizetype meaningCandidates = 3;
// Inclusive bounds on clean's word count: a one-word name, or one of 19 words or more, is dropped.
constexpr qsizetype minNameWords = 2;
constexpr qsizetype maxNameWords = 18;

// First spelling of each folded form, in order.
QStringList distinct(const QStringList &examples)
{
    // TitleKey::folded decides equality, so examples that differ only in what folding removes
    // count once; the first one keeps its spelling and its place in the list.
    QStringList out;
    QSet<QString> seen;
    for (const QString &example : examples) {
        const QString key = TitleKey::folded(example);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.append(example);
    }
    return out;
}

QSet<QString> foldedWords(const QString &text)
{
    // A set, so a word repeated in one example adds only once to the overlap counted in
    // closestExamples.
    const QStringList words = TitleKey::folded(text).split(u' ', Qt::SkipEmptyParts);
    return QSet<QString>(words.cbegin(), words.cend());
}

bool isWordPart(char32_t c)
{
    // Marks belong to the letter before them, as in a user-perceived
    // character.
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// The words of text (runs of letters and digits) with where they start.
template<typename Visit>
void forEachWord(const QString &text, Visit visit)
{
    // start is -1 between words. visit gets the half-open range [start, end) in UTF-16 units, so a
    // character outside the basic plane takes two units of that range.
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is joined into one code point so that letters outside the basic plane
        // are classified as letters; width then steps past both units.
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                               : char32_t(text.at(i).unicode());
        const qsizetype width = QChar::requiresSurrogates(c) ? 2 : 1;
        if (isWordPart(c)) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            visit(start, i);
            start = -1;
        }
        i += width;
    }
    // A word that reaches the end of the text has no separator after it, so it is visited here.
    if (start >= 0)
        visit(start, text.size());
}

// A capital somewhere after the word's first character.
bool hasInnerCapital(QStringView word)
{
    // Works on code points, so index 1 is the second character even when the first one needs a
    // surrogate pair. Example: "ZRT" gives true through 'R', "Rapat" gives false.
    const QList<uint> points = word.toUcs4();
    for (qsizetype i = 1; i < points.size(); ++i) {
        if (QChar::isUpper(char32_t(points.at(i))))
            return true;
    }
    return false;
}

bool isTrimmed(QChar c)
{
    // These are the characters stripped from both ends of a model name: blanks and the listed
    // punctuation. Anything else, such as '!' or ')', stays.
    static const QString punctuation = u".,;:-\"'"_s;
    return c.isSpace() || punctuation.contains(c);
}

QString trimName(const QString &name)
{
    // A name made only of trimmed characters becomes empty, and clean's word-count check then
    // drops it.
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isTrimmed(name.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

QString raiseFirst(const QString &name)
{
    // Works on the first grapheme, so a letter with combining marks keeps them. Only that
    // grapheme's case changes; the rest is kept as written.
    const QString first = Graphemes::left(name, 1);
    return first.toUpper() + name.mid(first.size());
}

} // namespace

// Six fixed lines joined by newlines. They depend on no argument, so every request carries the
// same instructions.
QString instructions()
{
    return QStringList{
        u"Anda membantu Tenaga Ahli menamai screenshot bukti kerja untuk Log Aktivitas Harian."_s,
        u"Tulis nama aktivitas dengan GAYA PENULISAN PENGGUNA seperti pada contoh: kata pembuka, istilah, singkatan, dan panjang kalimat"_s,
        u"yang biasa ia pakai (alami seperti tulisan manusia, bukan gaya kamus yang baku)."_s,
        u"Nama harus menyebut kegiatan dan konteks yang spesifik dari screenshot (nama rapat, program, produk, kanal, tribe)."_s,
        u"Bahasa Indonesia, huruf pertama kapital, 3 sampai 16 kata, tanpa tanggal, tanpa jam, tanpa nama orang, tanpa tanda baca di akhir."_s,
        u"Kandidat dari kamus hanya petunjuk isi, bukan gaya. Jangan mengarang hal yang tidak ada di teks screenshot."_s,
    }
        .join(u'\n');
}

QStringList closestExamples(const QStringList &examples, const QString &query, qsizetype similar, qsizetype recent)
{
    // Words of two graphemes or fewer are left out of the query, so words that short never count
    // as overlap.
    QSet<QString> queryWords;
    for (const QString &word : TitleKey::folded(query).split(u' ', Qt::SkipEmptyParts)) {
        if (Graphemes::count(word) > 2)
            queryWords.insert(word);
    }
    const QStringList unique = distinct(examples);

    struct Overlap
    {
        qsizetype position;
        qsizetype shared;
    };
    QList<Overlap> overlapping;
    // With no query words nothing can overlap, and only the recent part below fills the list.
    if (!queryWords.isEmpty()) {
        for (qsizetype i = 0; i < unique.size(); ++i) {
            const qsizetype shared = foldedWords(unique.at(i)).intersect(queryWords).size();
            if (shared > 0)
                overlapping.append({i, shared});
        }
    }
    // stable_sort keeps the earlier examples first among equal overlap counts; with a newest-first
    // list, that means the newer ones.
    std::stable_sort(overlapping.begin(), overlapping.end(),
                     [](const Overlap &a, const Overlap &b) { return a.shared > b.shared; });

    QStringList chosen;
    for (qsizetype i = 0; i < std::min(similar, overlapping.size()); ++i)
        chosen.append(unique.at(overlapping.at(i).position));
    // The similar part is snapshotted so the recent loop checks only against it. Example: similar
    // 10, recent 6, with two of the six first examples already chosen, gives at most 14.
    const QStringList mostSimilar = chosen;
    for (qsizetype i = 0; i < std::min(recent, unique.size()); ++i) {
        if (!mostSimilar.contains(unique.at(i)))
            chosen.append(unique.at(i));
    }
    return chosen;
}

QStringList styleExamples(const QStringList &examples, const QString &ocrText, const QStringList &candidates,
                          SemanticIndex *semantic)
{
    const QStringList unique = distinct(examples);
    const QString wordQuery = ocrText + u' ' + candidates.join(u' ');
    // Without an index: up to 10 examples by overlap, then the first 6 not yet chosen.
    if (!semantic)
        return closestExamples(unique, wordQuery, 10, 6);

    // Example: candidates A, B, C, D and screen text T give "A. B. C. T".
    const QString meaningQuery = candidates.mid(0, meaningCandidates).join(u". "_s) + u". "_s + ocrText;
    const QStringList picked = semantic->closest(unique, meaningQuery, 10);
    // The picked examples are removed before the word-based fill, so no example appears twice. The
    // fill then adds at most 3 by overlap and 3 from the front of the list.
    QStringList rest;
    for (const QString &example : unique) {
        if (!picked.contains(example))
            rest.append(example);
    }
    return picked + closestExamples(rest, wordQuery, 3, 3);
}

QString prompt(const QString &ocrText, const QStringList &candidates, const QStringList &examples,
               const QStringList &tribes)
{
    QString out;
    // The tribe line is written only when there are tribes.
    if (!tribes.isEmpty())
        out += u"Tribe pengguna: "_s + tribes.join(u", "_s) + u".\n"_s;
    out += u"Contoh nama aktivitas milik pengguna:\n"_s;
    QStringList lines;
    for (const QString &example : examples)
        lines.append(u"- "_s + example);
    out += lines.join(u'\n');
    out += u"\n\nKandidat dari kamus dan riwayat (urut paling mungkin):\n"_s;
    lines.clear();
    // The candidates are numbered from 1 in the order given, which the prompt presents as most
    // likely first.
    for (qsizetype i = 0; i < candidates.size(); ++i)
        lines.append(QString::number(i + 1) + u". "_s + candidates.at(i));
    out += lines.join(u'\n');
    out += u"\n\nTeks screenshot (OCR):\n"_s;
    QString text = ocrText;
    // OCR line breaks become " | " so the screen text stays on one line. The cut to
    // promptTextCharacters graphemes comes after this replacement, so the separators count toward
    // the limit.
    text.replace(u'\n', u" | "_s);
    out += Graphemes::left(text, promptTextCharacters);
    out += u"\n\nBerikan 3 nama aktivitas terbaik untuk screenshot ini, urut dari yang paling tepat. "
           u"Pakai kandidat apa adanya bila sudah tepat."_s;
    return out;
}

GenerationRequest request(const QString &ocrText, const QStringList &candidates, const QStringList &examples,
                          const QStringList &tribes)
{
    // Only the first promptCandidates candidates reach the prompt and the style choice.
    // suggestNames still passes every candidate to clean as a casing source.
    const QStringList first = candidates.mid(0, promptCandidates);
    GenerationRequest request;
    request.instructions = instructions();
    request.prompt = prompt(ocrText, first, styleExamples(examples, ocrText, first), tribes);
    request.schema = NameSuggestions::generationSchema();
    request.includeSchemaInPrompt = true;
    request.greedy = true;
    return request;
}

QString restoreCasing(const QString &name, const QStringList &sources)
{
    // Maps each lower-cased word to the first mixed-case spelling found, going through the sources
    // in order.
    QHash<QString, QString> spellings;
    for (const QString &source : sources) {
        forEachWord(source, [&](qsizetype begin, qsizetype end) {
            const QStringView word = QStringView(source).mid(begin, end - begin);
            if (!hasInnerCapital(word))
                return;
            const QString key = word.toString().toLower();
            if (!spellings.contains(key))
                spellings.insert(key, word.toString());
        });
    }
    // With no mixed-case word in any source, the name is returned untouched.
    if (spellings.isEmpty())
        return name;

    QString out;
    out.reserve(name.size());
    qsizetype written = 0;
    // Copies the text between words as it is and swaps each word whose lower-case form is known;
    // written marks the end of what has been copied. Example: the source "ZRT" and the name "rapat
    // zrt" give "rapat ZRT".
    forEachWord(name, [&](qsizetype begin, qsizetype end) {
        out += QStringView(name).mid(written, begin - written);
        const QString word = name.mid(begin, end - begin);
        out += spellings.value(word.toLower(), word);
        written = end;
    });
    // The tail after the last word, such as trailing punctuation, is copied unchanged.
    out += QStringView(name).mid(written);
    return out;
}

QStringList clean(const QStringList &names, const QStringList &casingFrom)
{
    // Any run of Unicode white space, tabs and line breaks included, becomes one space before the
    // words are counted.
    static const QRegularExpression blanks(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
    QStringList kept;
    QSet<QString> seen;
    for (const QString &raw : names) {
        QString name = trimName(raw);
        name.replace(blanks, u" "_s);
        const qsizetype words = name.split(u' ', Qt::SkipEmptyParts).size();
        if (words < minNameWords || words > maxNameWords)
            continue;
        if (Graphemes::count(name) > maxNameCharacters)
            continue;
        // Duplicates are judged on the folded form before casing is restored, so of two names that
        // differ only in case, the first one is kept.
        const QString key = TitleKey::folded(name);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // Casing is restored first and the first grapheme is raised last, so the raise decides the
        // first character even when the restored spelling starts in lower case.
        kept.append(raiseFirst(restoreCasing(name, casingFrom)));
    }
    return kept;
}

std::optional<QString> unavailableReason(const LanguageModel &model)
{
    if (model.isAvailable())
        return std::nullopt;
    return u"Model on-device belum tersedia."_s;
}

Result<QStringList> suggestNames(LanguageModel &model, const QString &ocrText, const QStringList &candidates,
                                 const QStringList &examples, const QStringList &tribes)
{
    // Unavailability is reported before any request is built.
    if (const auto reason = unavailableReason(model))
        return makeError(ErrorCode::Unavailable, *reason);
    const Result<QJsonValue> content = model.respond(request(ocrText, candidates, examples, tribes));
    // A refusal or failure of the model is passed on unchanged.
    if (!content)
        return content.error();
    const Result<NameSuggestions> answer = NameSuggestions::fromGeneratedContent(*content);
    if (!answer)
        return answer.error();
    // Candidates come before examples as casing sources, so a candidate's spelling of a word wins
    // over an example's spelling.
    return clean(answer->names, candidates + examples);
}

} // namespace Lumio::OnDeviceNamer
