#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Screens of the kinds users capture, drawn at 1x or 2x with the words they
// show: the words recognition should find.
namespace ScreenCorpus {

struct Screen
{
    QString name;
    QImage image;
    QStringList words; // every word drawn, in drawing order, repeats kept
};

// A phone chat: a header, bubbles with 24-pixel messages and small times.
// Dark bubbles carry light text.
Screen chat(int scale, bool darkBubbles);
// Part of a chat: a shared photo above four messages in dark bubbles with
// 24-pixel light text, no header.
Screen chatWithPhoto(int scale);
// A video call sharing minutes, with participant tiles and call controls.
Screen meeting(int scale);
// Minutes in a word processor: a blue title bar, a heading, paragraphs.
Screen minutes(int scale);
// A spreadsheet: a title bar, a filled header row, a grid of 13-pixel cells.
Screen spreadsheet(int scale);
// A busy work screen in 15-pixel text: folders, a task table and chat
// messages; 1920 x 1080 at 1x, a 1440 x 900 screen at 2x.
Screen densePage(int scale);
// An editor in dark mode.
Screen darkEditor(int scale);
// A presentation slide: a title and bullets in large text.
Screen slide(int scale);
// An article in a reading view: 17-pixel paragraphs on white, nothing smaller.
Screen article(int scale);

// The words of a recognised text, split at white space.
QStringList wordsOf(const QString &text);
// The known words found among the words read, as a set.
QStringList knownWordsRead(const Screen &screen, const QStringList &read);
// How many of the known words were read, repeats counted as often as both hold them.
int knownWordCount(const Screen &screen, const QStringList &read);

} // namespace ScreenCorpus
