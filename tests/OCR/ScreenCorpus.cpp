/*
 * Draws synthetic screenshots for recognition tests, each paired with the list of words drawn on
 * it. Every screen function creates a Canvas with a size in 1x points and a scale, draws bars,
 * bubbles, lines and text in those points, and finally calls done(), which ends the painter and
 * returns the image, a name carrying the scale and the word list. Canvas multiplies every
 * coordinate, radius, pen width and font size by the scale, so a 2x screen has the same layout in
 * twice the pixels. The helpers at the end split recognised text into words and compare them with
 * a screen's list, either as a set or with repeats counted.
 */
#include "ScreenCorpus.h"

#include <random>

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>

namespace ScreenCorpus {

namespace {

// Draws in points of a 1x screen onto an image scale times as large.
class Canvas
{
public:
    // The image is size times scale pixels, e.g. 540 x 1170 at 2x becomes 1080 x 2340; the painter
    // begins on it here and stays active until done().
    Canvas(QSize size, int scale, QColor background)
        : m_scale(scale)
        , m_image(size * scale, QImage::Format_RGB32)
    {
        // The background goes in before the painter starts, so every later drawing call paints
        // over it.
        m_image.fill(background);
        m_painter.begin(&m_image);
        // Antialiasing gives the edges of bubbles, circles and glyphs blended pixels rather than
        // hard steps.
        m_painter.setRenderHint(QPainter::Antialiasing);
    }

    // Text with its baseline at (x, baseline), pixelSize on a 1x screen.
    void text(const QString &text, int x, int baseline, int pixelSize, QColor ink, bool bold = false)
    {
        m_painter.setFont(font(pixelSize, bold));
        m_painter.setPen(ink);
        m_painter.drawText(x * m_scale, baseline * m_scale, text);
        // Each call records its text split at single spaces with empty pieces dropped, so words
        // keeps repeats and drawing order; punctuation stays attached, e.g. "pagi," is one word.
        m_words.append(text.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }

    int width(const QString &text, int pixelSize) const
    {
        // Measures with the scaled font and divides back to 1x points, truncating, so an advance
        // of 301 pixels at 2x gives 150; it measures regular weight only.
        return QFontMetrics(font(pixelSize, false)).horizontalAdvance(text) / m_scale;
    }

    void rect(QRect area, QColor colour, int radius = 0)
    {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(colour);
        // Both the corner and the size are scaled, so (12, 100, 200, 58) covers (24, 200, 400,
        // 116) at 2x.
        const QRect scaled(area.topLeft() * m_scale, area.size() * m_scale);
        // A radius of 0, the default, draws square corners.
        if (radius > 0)
            m_painter.drawRoundedRect(scaled, radius * m_scale, radius * m_scale);
        else
            m_painter.drawRect(scaled);
    }

    void line(QPoint from, QPoint to, QColor colour)
    {
        // The pen is m_scale pixels wide, so a line stays one point thick at any scale.
        m_painter.setPen(QPen(colour, m_scale));
        m_painter.drawLine(from * m_scale, to * m_scale);
    }

    // An image drawn pixel for pixel, its top left at a point of the 1x screen.
    void image(QPoint topLeft, const QImage &image) { m_painter.drawImage(topLeft * m_scale, image); }

    void circle(QPoint centre, int radius, QColor colour)
    {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(colour);
        // Centre and both radii are scaled, so the circle spans 2 x radius points at any scale.
        m_painter.drawEllipse(centre * m_scale, radius * m_scale, radius * m_scale);
    }

    Screen done(const QString &name)
    {
        // The painter must end before the image is returned so every stroke is in it; done() is
        // the last call made on a Canvas.
        m_painter.end();
        // The name gains the scale, e.g. "chat 2x", so rows for 1x and 2x stay distinct.
        return Screen{QStringLiteral("%1 %2x").arg(name).arg(m_scale), m_image, m_words};
    }

private:
    QFont font(int pixelSize, bool bold) const
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        // Only the pixel size is scaled, so a 24-point request becomes a 48-pixel font at 2x.
        font.setPixelSize(pixelSize * m_scale);
        font.setBold(bold);
        return font;
    }

    // Factor from 1x points to image pixels, applied in every drawing call.
    int m_scale;
    QImage m_image;
    QPainter m_painter;
    // Every piece of text drawn, in order; done() hands it over as Screen::words.
    QStringList m_words;
};

} // namespace

Screen chat(int scale, bool darkBubbles)
{
    // A phone-sized 540 x 1170 screen whose header bar is 60 points tall.
    Canvas canvas({540, 1170}, scale, QColor(236, 229, 221));
    canvas.rect({0, 0, 540, 60}, QColor(0, 128, 105));
    canvas.circle({35, 30}, 18, QColor(200, 200, 200));
    canvas.text(QStringLiteral("Tim Keuangan"), 70, 38, 19, Qt::white);
    const QStringList messages{QStringLiteral("Selamat pagi, rapat anggaran jam 10"),
                               QStringLiteral("Baik, saya siapkan bahannya"),
                               QStringLiteral("Jangan lupa laporan bulan Mei"), QStringLiteral("Siap, terima kasih")};
    constexpr int textSize = 24;
    int y = 100;
    for (int i = 0; i < messages.size(); ++i) {
        // Odd messages are the user's own and sit against the right edge; even ones sit at the
        // left margin of 12.
        const bool mine = i % 2 == 1;
        // Bubble width is the measured message plus 12 points of padding on each side; height is
        // the 24-point text plus 34, so 58.
        const int width = canvas.width(messages.at(i), textSize) + 24;
        const int height = textSize + 34;
        const int x = mine ? 540 - width - 12 : 12;
        const QColor bubble = darkBubbles ? (mine ? QColor(0, 92, 75) : QColor(32, 44, 51))
                                          : (mine ? QColor(220, 248, 198) : QColor(Qt::white));
        canvas.rect({x, y, width, height}, bubble, 8);
        // The baseline sits 10 points below the bubble top plus 93% of the text size in integers,
        // 24 * 93 / 100 = 22, so 32 points below the top.
        canvas.text(messages.at(i), x + 12, y + 10 + textSize * 93 / 100, textSize,
                    darkBubbles ? QColor(Qt::white) : QColor(17, 27, 33));
        // Timestamps 10:12 to 10:15 in 11-point grey sit 46 points left of the bubble's right edge
        // and 6 above its bottom; each is one more recorded word.
        canvas.text(QStringLiteral("10:%1").arg(12 + i), x + width - 46, y + height - 6, 11, QColor(102, 119, 129));
        // The next bubble starts 14 points below this one.
        y += height + 14;
    }
    return canvas.done(darkBubbles ? QStringLiteral("chat, dark bubbles") : QStringLiteral("chat"));
}

Screen chatWithPhoto(int scale)
{
    constexpr int width = 540;
    Canvas canvas({width, 1000}, scale, QColor(236, 229, 221));
    // A photo of noisy colour gradients: no text, but busy enough for a
    // layout to take the region round it for a picture.
    QImage photo(QSize(300, 370) * scale, QImage::Format_RGB32);
    // The fixed seed 7 makes the noise, and so the photo, identical on every run.
    std::mt19937 noise(7);
    for (int y = 0; y < photo.height(); ++y) {
        // Format_RGB32 stores one QRgb per pixel, so a scan line can be written as an array of
        // them.
        QRgb *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            // A horizontal ramp up to 255, a vertical one up to 128 and noise below 40, wrapped
            // into a byte by & 255; the top-left pixel's value is the noise alone.
            const int value = (x * 255 / photo.width() + y * 128 / photo.height() + int(noise() % 40)) & 255;
            line[x] = qRgb(value, (value * 3 / 4 + y) & 255, 255 - value);
        }
    }
    // The photo is already in pixels, so it is drawn at its own size; placed at (220, 20), its
    // 370-point height ends at 390, just above the messages from 410.
    canvas.image({width - 320, 20}, photo);
    const QStringList messages{QStringLiteral("Selamat pagi, rapat anggaran jam 10"),
                               QStringLiteral("Baik, saya siapkan bahannya"),
                               QStringLiteral("Jangan lupa laporan bulan Mei"), QStringLiteral("Siap, terima kasih")};
    constexpr int textSize = 24;
    int y = 410;
    for (int i = 0; i < messages.size(); ++i) {
        const bool mine = i % 2 == 1;
        // 14 points of padding on each side here, against 12 in chat().
        const int bubbleWidth = canvas.width(messages.at(i), textSize) + 28;
        const int height = textSize + 34;
        const int x = mine ? width - bubbleWidth - 12 : 12;
        canvas.rect({x, y, bubbleWidth, height}, mine ? QColor(0, 92, 75) : QColor(32, 44, 51), 8);
        canvas.text(messages.at(i), x + 14, y + 10 + textSize * 93 / 100, textSize, Qt::white);
        y += height + 14;
    }
    return canvas.done(QStringLiteral("chat with a photo"));
}

Screen meeting(int scale)
{
    Canvas canvas({1280, 800}, scale, QColor(28, 28, 30));
    // A window title above a white 900 x 680 shared document; participant tiles fill a column to
    // its right.
    canvas.text(QStringLiteral("Zoom Meeting"), 580, 22, 13, QColor(220, 220, 220));
    canvas.rect({20, 40, 900, 680}, Qt::white);
    canvas.text(QStringLiteral("Notulen Rapat Evaluasi Program"), 50, 90, 24, Qt::black, true);
    canvas.text(QStringLiteral("Tanggal: Senin, 5 Mei 2025"), 50, 130, 15, Qt::black);
    canvas.text(QStringLiteral("Peserta: tim perencanaan dan keuangan"), 50, 160, 15, Qt::black);
    const QStringList points{QStringLiteral("Target triwulan kedua belum tercapai"),
                             QStringLiteral("Anggaran pelatihan perlu direvisi"),
                             QStringLiteral("Laporan kegiatan dikirim hari Jumat")};
    for (int i = 0; i < points.size(); ++i)
        canvas.text(points.at(i), 70, 210 + i * 30, 15, Qt::black);
    const QStringList names{QStringLiteral("Budi Santoso"), QStringLiteral("Sari Dewi"), QStringLiteral("Andi Pratama")};
    // Three tiles 230 points apart, each with an avatar circle and a name near its bottom edge.
    for (int i = 0; i < names.size(); ++i) {
        canvas.rect({940, 40 + i * 230, 320, 210}, QColor(60, 64, 67), 6);
        canvas.circle({1100, 120 + i * 230}, 40, QColor(120, 144, 156));
        canvas.text(names.at(i), 952, 236 + i * 230, 13, Qt::white);
    }
    // The control bar spans the bottom 60 points.
    canvas.rect({0, 740, 1280, 60}, QColor(18, 18, 18));
    canvas.text(QStringLiteral("Mute"), 60, 776, 13, Qt::white);
    canvas.text(QStringLiteral("Participants"), 520, 776, 13, Qt::white);
    canvas.text(QStringLiteral("Leave"), 1180, 776, 13, QColor(235, 87, 87));
    return canvas.done(QStringLiteral("meeting"));
}

Screen minutes(int scale)
{
    Canvas canvas({1280, 800}, scale, QColor(240, 240, 240));
    canvas.rect({0, 0, 1280, 36}, QColor(43, 87, 154));
    canvas.text(QStringLiteral("Notulen Koordinasi.docx"), 540, 24, 13, Qt::white);
    // The white page reaches the bottom of the screen, 60 + 740 = 800.
    canvas.rect({240, 60, 800, 740}, Qt::white);
    canvas.text(QStringLiteral("Notulen Rapat Koordinasi Mingguan"), 300, 120, 22, Qt::black, true);
    const QStringList body{QStringLiteral("Rapat dibuka pukul 09.00 oleh kepala bagian perencanaan."),
                           QStringLiteral("Pembahasan pertama mengenai jadwal pelatihan pegawai baru."),
                           QStringLiteral("Tim keuangan menyampaikan realisasi anggaran bulan April."),
                           QStringLiteral("Tindak lanjut: laporan kegiatan dikirim sebelum tanggal 12."),
                           QStringLiteral("Rapat ditutup pukul 11.30 dengan doa bersama.")};
    for (int i = 0; i < body.size(); ++i)
        canvas.text(body.at(i), 300, 170 + i * 26, 14, QColor(33, 33, 33));
    return canvas.done(QStringLiteral("minutes"));
}

Screen spreadsheet(int scale)
{
    Canvas canvas({1280, 800}, scale, Qt::white);
    canvas.rect({0, 0, 1280, 30}, QColor(33, 115, 70));
    canvas.text(QStringLiteral("Rekap Kegiatan Mei.xlsx"), 540, 20, 13, Qt::white);
    // Left edges of the five columns plus the right edge of the last, 800, used for both cell text
    // and the vertical grid lines.
    const int columns[] = {0, 40, 160, 520, 660, 800};
    const QStringList header{QStringLiteral("No"), QStringLiteral("Tanggal"), QStringLiteral("Kegiatan"),
                             QStringLiteral("Status"), QStringLiteral("Jam")};
    canvas.rect({0, 60, 1280, 22}, QColor(217, 225, 242));
    for (int i = 0; i < header.size(); ++i)
        canvas.text(header.at(i), columns[i] + 6, 76, 13, Qt::black, true);
    const QStringList tasks{QStringLiteral("Rapat koordinasi anggaran"), QStringLiteral("Review dokumen pengadaan"),
                            QStringLiteral("Pelatihan pegawai baru"), QStringLiteral("Verifikasi data absensi")};
    for (int row = 0; row < 16; ++row) {
        // Row r's cell spans 82 + 22r to 104 + 22r and its baseline is 16 points down, e.g. 98 for
        // row 0.
        const int baseline = 82 + row * 22 + 16;
        canvas.text(QString::number(row + 1), columns[0] + 6, baseline, 13, Qt::black);
        // Days are zero-padded to two digits: row 0 gives 01/05/2025, row 15 gives 16/05/2025.
        canvas.text(QStringLiteral("%1/05/2025").arg(row + 1, 2, 10, QLatin1Char('0')), columns[1] + 6, baseline, 13,
                    Qt::black);
        canvas.text(tasks.at(row % tasks.size()), columns[2] + 6, baseline, 13, Qt::black);
        // Row 0 and every third row after it read Selesai; the rest read Proses.
        canvas.text(row % 3 ? QStringLiteral("Proses") : QStringLiteral("Selesai"), columns[3] + 6, baseline, 13,
                    Qt::black);
        // Hours cycle from 1,5 to 4,5 with a decimal comma, each one word.
        canvas.text(QStringLiteral("%1,5").arg(1 + row % 4), columns[4] + 6, baseline, 13, Qt::black);
    }
    // 18 horizontal lines from y = 60 to 434 bound the header and all 16 rows; the vertical lines
    // span the same height.
    for (int row = 0; row <= 17; ++row)
        canvas.line({0, 60 + row * 22}, {1280, 60 + row * 22}, QColor(212, 212, 212));
    for (int x : columns)
        canvas.line({x, 60}, {x, 434}, QColor(212, 212, 212));
    return canvas.done(QStringLiteral("spreadsheet"));
}

Screen densePage(int scale)
{
    // Scale 1 gives a 1920 x 1080 screen; any other scale gives 1440 x 900, e.g. 2880 x 1800
    // pixels at 2x.
    const QSize size = scale == 1 ? QSize(1920, 1080) : QSize(1440, 900);
    Canvas canvas(size, scale, QColor(250, 250, 250));
    canvas.rect({0, 0, size.width(), 40}, QColor(40, 60, 90));
    canvas.text(QStringLiteral("Notulen Rapat Koordinasi Mingguan - Senin, 5 Mei 2025 - Ruang Rapat Lantai 3"), 20, 27,
                15, Qt::white);
    const QStringList folders{QStringLiteral("Kotak Masuk"),     QStringLiteral("Terkirim"),
                              QStringLiteral("Draf"),            QStringLiteral("Arsip Proyek"),
                              QStringLiteral("Laporan Bulanan"), QStringLiteral("Keuangan"),
                              QStringLiteral("Sumber Daya Manusia")};
    const QStringList tasks{QStringLiteral("Menyusun laporan kegiatan harian tim lapangan"),
                            QStringLiteral("Review dokumen anggaran tahun 2025 bersama keuangan"),
                            QStringLiteral("Update the project timeline for the next sprint"),
                            QStringLiteral("Koordinasi jadwal pelatihan pegawai baru"),
                            QStringLiteral("Prepare slides for the quarterly business review"),
                            QStringLiteral("Verifikasi data absensi dan lembur bulan April")};
    const QStringList chat{QStringLiteral("Budi: Baik, saya kirim draf laporannya sore ini."),
                           QStringLiteral("Sari: Meeting selanjutnya hari Kamis jam 10:00."),
                           QStringLiteral("Andi: Please check the shared folder before Friday."),
                           QStringLiteral("Rina: Terima kasih, sudah saya perbarui datanya.")};
    const QColor ink(30, 30, 30);
    // Rows every 24 points from baseline 80 while the baseline stays more than 10 points above the
    // bottom: 42 rows at 1080, 34 at 900.
    for (int i = 0; 80 + i * 24 < size.height() - 10; ++i) {
        const int baseline = 80 + i * 24;
        // The folder name plus the row number, e.g. "Draf 3" for row 2, recorded as two words.
        canvas.text(folders.at(i % folders.size()) + QStringLiteral(" %1").arg(i + 1), 20, baseline, 15, ink);
        canvas.text(QStringLiteral("%1.").arg(i + 1), 320, baseline, 15, ink);
        canvas.text(tasks.at(i % tasks.size()), 370, baseline, 15, ink);
        // Days cycle from 01 to 28.
        canvas.text(QStringLiteral("%1/05/2025").arg(1 + i % 28, 2, 10, QLatin1Char('0')), 900, baseline, 15, ink);
        canvas.text(i % 3 == 0 ? QStringLiteral("Selesai") : QStringLiteral("Dalam proses"), 1040, baseline, 15, ink);
        // The chat column starts at 1220 and is drawn only on the 1920-wide screen; at 1440 it is
        // left out, so the word list holds only what is drawn.
        if (size.width() >= 1920)
            canvas.text(chat.at(i % chat.size()), 1220, baseline, 15, ink);
    }
    // Column dividers from below the title bar to the bottom edge.
    canvas.line({300, 40}, {300, size.height()}, ink);
    canvas.line({1200, 40}, {1200, size.height()}, ink);
    return canvas.done(QStringLiteral("dense page"));
}

Screen darkEditor(int scale)
{
    Canvas canvas({1280, 800}, scale, QColor(30, 30, 30));
    // A sidebar 220 points wide, slightly lighter than the editor area, holds the file names.
    canvas.rect({0, 0, 220, 800}, QColor(37, 37, 38));
    const QStringList files{QStringLiteral("laporan.md"), QStringLiteral("anggaran.csv"), QStringLiteral("jadwal.txt")};
    for (int i = 0; i < files.size(); ++i)
        canvas.text(files.at(i), 20, 40 + i * 24, 13, QColor(204, 204, 204));
    const QStringList lines{QStringLiteral("Ringkasan kegiatan minggu ini"),
                            QStringLiteral("Menyelesaikan laporan keuangan triwulan"),
                            QStringLiteral("Menyiapkan bahan presentasi untuk direksi"),
                            QStringLiteral("Follow up the vendor contract renewal")};
    for (int i = 0; i < lines.size(); ++i)
        canvas.text(lines.at(i), 250, 60 + i * 28, 16, QColor(212, 212, 212));
    return canvas.done(QStringLiteral("dark editor"));
}

Screen slide(int scale)
{
    Canvas canvas({1280, 720}, scale, Qt::white);
    // A 44-point bold title and 30-point bullets 70 points apart, the largest text of any screen
    // here.
    canvas.text(QStringLiteral("Evaluasi Program Triwulan Kedua"), 80, 110, 44, QColor(31, 56, 100), true);
    const QStringList bullets{QStringLiteral("Realisasi anggaran mencapai delapan puluh persen"),
                              QStringLiteral("Pelatihan pegawai baru selesai bulan Mei"),
                              QStringLiteral("Target berikutnya: laporan bulanan tepat waktu")};
    for (int i = 0; i < bullets.size(); ++i)
        canvas.text(bullets.at(i), 100, 240 + i * 70, 30, QColor(40, 40, 40));
    return canvas.done(QStringLiteral("slide"));
}

Screen article(int scale)
{
    Canvas canvas({1280, 800}, scale, Qt::white);
    canvas.text(QStringLiteral("Panduan Penyusunan Laporan Kegiatan"), 200, 90, 30, Qt::black, true);
    const QStringList body{QStringLiteral("Setiap kegiatan dicatat pada hari yang sama dengan bukti tangkapan layar."),
                           QStringLiteral("Nama kegiatan ditulis singkat dan menjelaskan hasil pekerjaan."),
                           QStringLiteral("Laporan bulanan dikirim paling lambat tanggal lima bulan berikutnya."),
                           QStringLiteral("Please keep the evidence files in the shared monthly folder.")};
    for (int i = 0; i < body.size(); ++i)
        canvas.text(body.at(i), 200, 160 + i * 34, 17, QColor(34, 34, 34));
    return canvas.done(QStringLiteral("article"));
}

QStringList wordsOf(const QString &text)
{
    // Static, so the pattern is built once; splitting at runs of white space with empty parts
    // dropped turns " a\n b " into "a" and "b".
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

// Walks the drawn words in order and keeps each one found in the read list, once; the result
// follows drawing order and leaves out words read but never drawn.
QStringList knownWordsRead(const Screen &screen, const QStringList &read)
{
    QStringList found;
    for (const QString &word : screen.words) {
        if (read.contains(word) && !found.contains(word))
            found.append(word);
    }
    return found;
}

// Counts the multiset overlap: each read word can match one drawn occurrence, e.g. drawn "Rapat",
// "Rapat", "dibuka" and read "Rapat", "x" gives 1, and reading "Rapat" twice gives 2.
int knownWordCount(const Screen &screen, const QStringList &read)
{
    QHash<QString, int> left;
    for (const QString &word : read)
        ++left[word];
    int count = 0;
    for (const QString &word : screen.words) {
        // find() rather than operator[], so drawn words that were never read add no entries.
        auto it = left.find(word);
        if (it != left.end() && it.value() > 0) {
            --it.value();
            ++count;
        }
    }
    return count;
}

} // namespace ScreenCorpus
