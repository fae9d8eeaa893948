/*
 * Names the kinds of activity evidence and holds, for each kind, the phrases whose appearance on a
 * screen points to it. Each kind converts to and from a fixed English name. allActivityEvidence()
 * lists the kinds in enum order. evidencePhrases() indexes a table of nine strong/weak phrase
 * lists by the enum's value, so the table rows must stay in the same order as the enum.
 */
#include "Recommendation/ActivityEvidence.h"

#include <array>

namespace Lumio {

namespace {

// Builds a QStringList from Latin-1 literals. The phrases are ASCII, lower case and without
// punctuation, in the normalised form the header asks for.
QStringList list(std::initializer_list<const char *> words)
{
    QStringList out;
    out.reserve(qsizetype(words.size()));
    for (const char *w : words)
        out.append(QString::fromLatin1(w));
    return out;
}

const std::array<EvidencePhrases, 9> &phraseTable()
{
    // Rows follow the enum order: meeting, chat, document, presentation, design, video,
    // spreadsheet, code, leave. Each row is {strong, weak}. The table is built once on first use
    // and lives to the end of the program, so returned references stay valid.
    static const std::array<EvidencePhrases, 9> table = {{
        {list({"zoom meeting", "google meet", "meet google com", "microsoft teams", "webinar", "end meeting",
               "leave meeting", "akhiri rapat", "keluar rapat", "breakout room", "presenting", "stop presenting",
               "annotating", "sedang presentasi", "berhenti presentasi"}),
         list({"zoom", "participants", "peserta", "unmute", "mute", "bisukan", "stop video", "start video",
               "share screen", "bagikan layar", "recording", "merekam", "raise hand", "angkat tangan", "meeting",
               "rapat", "gabung", "join", "weekly", "mingguan", "sync", "standup", "kickoff", "kick off"})},
        {list({"slack", "huddle", "whatsapp"}),
         list({"thread", "replies", "balasan", "direct message", "channel", "reply", "balas", "mention"})},
        {list({"google docs", "docs google com", "microsoft word", "suggesting", "menyarankan", "word count",
               "jumlah kata", "document tabs", "normal text", "tab dokumen", "teks normal"}),
         list({"comment", "komentar", "outline", "garis besar", "dokumen", "document", "draft", "draf", "naskah"})},
        {list({"google slides", "powerpoint", "keynote", "slideshow", "speaker notes", "click to add speaker notes"}),
         list({"slide", "slides", "presentasi", "deck", "paparan", "transition", "theme", "layout"})},
        {list({"figma", "canva", "photoshop", "illustrator", "artboard", "dev mode"}),
         list({"layers", "lapisan", "frame", "prototype", "component", "komponen", "export", "ekspor"})},
        {list({"premiere", "capcut", "final cut", "davinci"}), list({"timeline", "render", "video", "audio", "clip"})},
        {list({"google sheets", "microsoft excel", "spreadsheet"}),
         list({"sheet", "sheets", "excel", "kolom", "baris", "pivot"})},
        {list({"github", "gitlab", "xcode", "visual studio", "pull request", "postman", "jira"}),
         list({"terminal", "commit", "localhost", "staging", "api", "endpoint", "deploy", "bug", "test"})},
        {list({"surat dokter", "izin sakit", "cuti tahunan", "pengajuan cuti"}), list({"cuti", "sakit", "izin"})},
    }};
    return table;
}

} // namespace

QString activityEvidenceToString(ActivityEvidence evidence)
{
    // The switch covers every enumerator. The empty return is reached only by a value outside the
    // enum, such as one cast from an out-of-range integer.
    switch (evidence) {
    case ActivityEvidence::meeting: return QStringLiteral("meeting");
    case ActivityEvidence::chat: return QStringLiteral("chat");
    case ActivityEvidence::document: return QStringLiteral("document");
    case ActivityEvidence::presentation: return QStringLiteral("presentation");
    case ActivityEvidence::design: return QStringLiteral("design");
    case ActivityEvidence::video: return QStringLiteral("video");
    case ActivityEvidence::spreadsheet: return QStringLiteral("spreadsheet");
    case ActivityEvidence::code: return QStringLiteral("code");
    case ActivityEvidence::leave: return QStringLiteral("leave");
    }
    return {};
}

std::optional<ActivityEvidence> activityEvidenceFromString(const QString &text)
{
    // A linear scan over the nine kinds with exact, case-sensitive comparison. "Meeting" or an
    // unknown word yields nothing, while each name made by activityEvidenceToString converts back
    // to its kind.
    for (const ActivityEvidence evidence : allActivityEvidence()) {
        if (activityEvidenceToString(evidence) == text)
            return evidence;
    }
    return std::nullopt;
}

const QList<ActivityEvidence> &allActivityEvidence()
{
    // The list follows the enum's declaration order, so iterating it matches the rows of the
    // phrase table one for one.
    static const QList<ActivityEvidence> all = {
        ActivityEvidence::meeting, ActivityEvidence::chat,        ActivityEvidence::document,
        ActivityEvidence::presentation, ActivityEvidence::design, ActivityEvidence::video,
        ActivityEvidence::spreadsheet, ActivityEvidence::code,    ActivityEvidence::leave,
    };
    return all;
}

const EvidencePhrases &evidencePhrases(ActivityEvidence evidence)
{
    // The enum value is the row index: code (7) reads the eighth row. std::array::at throws
    // std::out_of_range for a value outside 0–8.
    return phraseTable().at(size_t(evidence));
}

} // namespace Lumio
