/*
 * Provides the spring curve used for the toast's movement and Transition, which wraps a
 * QVariantAnimation around one double. setTarget() either animates from the current value or jumps
 * straight to the target; each new value goes through set(), which stores it and hands it to the
 * apply callback. transitionsRunning() looks through an object tree for any transition still
 * moving.
 */
#include "UI/Kit/Transition.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>

namespace Lumio::Kit {

namespace {

// A damped spring released from 0 toward 1, over toastSpringMs.
qreal springProgress(qreal progress)
{
    constexpr double response = 0.35;
    constexpr double damping = 0.85;
    const double omega = 2 * M_PI / response;
    const double decay = damping * omega;
    const double damped = omega * std::sqrt(1 - damping * damping);
    // Time in seconds: progress 1 is 450 ms, so t = 0.45.
    const double t = progress * toastSpringMs / 1000.0;
    // The spring is not exactly at 1 at the end of the duration, so the last step is pinned to 1.
    if (progress >= 1)
        return 1;
    // Step response of an underdamped spring: it starts at 0 and settles toward 1.
    return 1 - std::exp(-decay * t) * (std::cos(damped * t) + decay / damped * std::sin(damped * t));
}

} // namespace

bool animationsEnabled()
{
    // Only the offscreen platform turns animations off.
    return QGuiApplication::platformName() != u"offscreen";
}

QEasingCurve toastSpring()
{
    QEasingCurve curve;
    curve.setCustomType(springProgress);
    return curve;
}

Transition::Transition(int durationMs, const QEasingCurve &curve, std::function<void(double)> apply, QObject *parent)
    : QObject(parent), m_apply(std::move(apply))
{
    m_animation.setDuration(durationMs);
    m_animation.setEasingCurve(curve);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { set(value.toDouble()); });
    connect(&m_animation, &QVariantAnimation::finished, this, &Transition::finished);
}

Transition::~Transition() = default;

void Transition::setTarget(double target, bool animated)
{
    // A repeat call with the same target changes nothing while it is running or already there.
    if (target == m_target && (isRunning() || m_value == target))
        return;
    m_target = target;
    m_animation.stop();
    // Jumps at once and emits finished() synchronously, before setTarget returns.
    if (!animated || !animationsEnabled() || m_animation.duration() <= 0) {
        set(target);
        Q_EMIT finished();
        return;
    }
    // Starts from the current value, so reversing in mid-flight carries on without a jump.
    m_animation.setStartValue(m_value);
    m_animation.setEndValue(target);
    m_animation.start();
}

void Transition::set(double value)
{
    m_value = value;
    if (m_apply)
        m_apply(value);
}

bool transitionsRunning(const QObject *root)
{
    // findChildren searches recursively, so nested owners are included.
    const QList<Transition *> transitions = root->findChildren<Transition *>();
    return std::any_of(transitions.cbegin(), transitions.cend(), [](const Transition *t) { return t->isRunning(); });
}

} // namespace Lumio::Kit
