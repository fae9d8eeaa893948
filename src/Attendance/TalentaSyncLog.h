#pragma once

#include <QDateTime>
#include <QStringList>

namespace Lumio {

class FileOps;

// The HR connector's own plain-text log ("talenta-sync.log"): one block per
// restore, login and sync run, newest last, cut to its last 60000 characters.
// Never holds cookies or page text. New blocks are added as UTF-8 to the
// bytes already there, whatever their encoding. A log file that exists but cannot be read
// is never replaced; a link in its place is replaced, never followed.
class TalentaSyncLog
{
public:
    static constexpr qsizetype maxCharacters = 60000;
    // Well above the at most three bytes each of 60000 characters take.
    static constexpr qint64 maxFileBytes = 1 << 20;

    TalentaSyncLog(QString path, FileOps &fileOps);

    // Starts a new block; a block not written yet is dropped.
    void start(const QString &title, const QDateTime &now);
    void append(const QString &line) { m_lines.append(line); }
    // Drops the block without writing it.
    void clear() { m_lines.clear(); }
    // Appends the block to the file; errors are ignored (and logged). The
    // block is dropped when the file is there but cannot be read.
    void write();

    const QStringList &lines() const { return m_lines; }

    // The end of text holding at most count characters (UTF-16 units, as a
    // QString counts them); a byte that is no part of a UTF-8 character
    // counts as one. Never starts inside a character.
    static QByteArray newestCharacters(const QByteArray &text, qsizetype count);
    const QString &path() const { return m_path; }

private:
    QString m_path;
    FileOps &m_fileOps;
    QStringList m_lines;
};

} // namespace Lumio
