#include "Theme/Palette.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QHash>

namespace Lumio::Theme {

namespace {

QColor rgb(double red, double green, double blue, double alpha = 1.0)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

QColor white(double alpha = 1.0)
{
    return rgb(1, 1, 1, alpha);
}

double luminance(const QColor &color)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor c = color.toRgb();
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The colour the given fraction of the way to target, in whole steps of
// eight bits a channel, as it is drawn.
QColor towards(const QColor &from, const QColor &target, double fraction)
{
    const auto mix = [fraction](double a, double b) { return qRound((a + (b - a) * fraction) * 255); };
    return QColor(mix(from.redF(), target.redF()), mix(from.greenF(), target.greenF()),
                  mix(from.blueF(), target.blueF()));
}

// The tone of color moved away from other's, toward black where it is
// darker than other, toward white where it is lighter, just far enough for
// reads (which grows true as the tone moves); the extreme where nothing
// reaches.
QColor settledTone(const QColor &color, const QColor &other, const std::function<bool(const QColor &)> &reads)
{
    const double own = luminance(color);
    const double theirs = luminance(other);
    // Equal tones part toward the extreme that stands further from other.
    const bool darker = own < theirs || (own == theirs && theirs > 0.179);
    const QColor target = darker ? QColor(0, 0, 0) : QColor(255, 255, 255);
    if (!reads(target))
        return target;
    // The least fraction that reads, found by halving.
    double low = 0;
    double high = 1;
    for (int step = 0; step < 24; ++step) {
        const double middle = (low + high) / 2;
        if (reads(towards(color, target, middle)))
            high = middle;
        else
            low = middle;
    }
    return towards(color, target, high);
}

// A question readableOn answered: its colours at full precision.
struct Question
{
    quint64 color;
    quint64 ground;
    double ratio;
    double core;
    bool operator==(const Question &) const = default;
};

size_t qHash(const Question &q, size_t seed)
{
    return qHashMulti(seed, q.color, q.ground, q.ratio, q.core);
}

} // namespace

QColor accent() { return rgb(0, 0.47, 0.85); }
QColor success() { return rgb(0.16, 0.65, 0.33); }
QColor warning() { return rgb(0.93, 0.55, 0.13); }
QColor danger() { return rgb(0.86, 0.25, 0.27); }
QColor destructiveGlass() { return rgb(0.72, 0.06, 0.16); }

AdaptiveColor sentGlass() { return {rgb(0.827, 1.0, 0.741, 0.3), rgb(0.1, 0.42, 0.21, 0.52)}; }
AdaptiveColor sentText() { return {rgb(0.16, 0.65, 0.33), white()}; }
AdaptiveColor sentSecondaryText() { return {secondary().light, white(0.85)}; }
AdaptiveColor sentIcon() { return {rgb(0, 0.47, 0.85), white()}; }
AdaptiveColor tileIcon() { return {rgb(0, 0.47, 0.85), white()}; }
AdaptiveColor headerText() { return {rgb(0, 0.47, 0.85), white()}; }
AdaptiveColor accentText() { return {rgb(0, 0.47, 0.85), rgb(0.45, 0.74, 1.0)}; }
AdaptiveColor sidebarIconBlue() { return {rgb(0, 0.471, 0.941), rgb(0.24, 0.61, 1.0)}; }
AdaptiveColor cardFill() { return {white(0.55), white(0.08)}; }

AdaptiveColor primary() { return {rgb(0, 0, 0), white()}; }
AdaptiveColor secondary() { return {rgb(0, 0, 0, 0.6), white(0.55)}; }

QColor blendTowardBlack(const QColor &color, double fraction)
{
    const double keep = 1.0 - std::clamp(fraction, 0.0, 1.0);
    const QColor c = color.toRgb();
    return rgb(c.redF() * keep, c.greenF() * keep, c.blueF() * keep, c.alphaF());
}

QColor pillText(const QColor &tint, bool isDark)
{
    if (isDark)
        return (tint == accent() || tint == success()) ? white() : tint;
    return blendTowardBlack(tint, 0.32);
}

QColor tileToneText(const QColor &tone, bool isDark)
{
    return isDark ? white(0.9) : blendTowardBlack(tone, 0.45);
}

AdaptiveColor tileSecondaryText() { return {rgb(0, 0, 0, 0.6), white(0.75)}; }

QColor warningNoticeText(bool isDark)
{
    return isDark ? warning() : blendTowardBlack(warning(), 0.35);
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor seenOver(const QColor &color, const QColor &ground)
{
    const QColor c = color.toRgb();
    const QColor g = ground.toRgb();
    const double a = c.alphaF();
    return rgb(a * c.redF() + (1 - a) * g.redF(), a * c.greenF() + (1 - a) * g.greenF(),
               a * c.blueF() + (1 - a) * g.blueF());
}

bool isLargeText(double pixelSize, bool bold)
{
    return pixelSize >= 24 || (bold && pixelSize >= 18.66);
}

QColor readableOn(const QColor &color, const QColor &ground, double ratio, double core)
{
    // Every text drawn asks, at each paint, with the few colours and grounds
    // of the look: each answer is worked out once.
    thread_local QHash<Question, QColor> answers;
    const Question question{color.toRgb().rgba64(), ground.toRgb().rgba64(), ratio, core};
    if (const auto known = answers.constFind(question); known != answers.cend())
        return *known;
    // What a stroke's core shows: the colour over the rest of its pixel's
    // ground.
    const auto reads = [&ground, ratio, core](const QColor &ink) {
        return contrastRatio(seenOver(withOpacity(ink, core), ground), ground) >= ratio;
    };
    const QColor seen = seenOver(color, ground);
    const QColor answer = reads(seen) ? color : settledTone(seen, ground, reads);
    // Bounded: grounds vary with the glass under a text, not without end.
    if (answers.size() >= 4096)
        answers.clear();
    answers.insert(question, answer);
    return answer;
}

QColor fillUnder(const QColor &fill, const QColor &label, double ratio, const std::function<QColor(const QColor &)> &seen)
{
    const auto withAlpha = [&fill](QColor tone) {
        tone.setAlphaF(fill.alphaF());
        return tone;
    };
    const auto reads = [&](const QColor &tone) { return contrastRatio(label, seen(withAlpha(tone))) >= ratio; };
    if (contrastRatio(label, seen(fill)) >= ratio)
        return fill;
    return withAlpha(settledTone(fill.toRgb(), label, reads));
}

} // namespace Lumio::Theme
