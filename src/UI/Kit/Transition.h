#pragma once

#include <functional>

#include <QEasingCurve>
#include <QObject>
#include <QVariantAnimation>

namespace Lumio::Kit {

// Whether changes of look are animated: not on the offscreen platform,
// where nobody watches and tests read the end state at once.
bool animationsEnabled();

// A spring that settles without a visible bounce (response 0.35 s,
// damping 0.85), as the toast moves in and out.
QEasingCurve toastSpring();
constexpr int toastSpringMs = 450;

// One animated value between 0 and 1 (a fade, a highlight): setTarget()
// moves it there over the duration with the curve, or at once while
// animations are off or the owner is not on screen. apply gets every new
// value; finished() comes when the target is reached.
class Transition : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Transition)

public:
    Transition(int durationMs, const QEasingCurve &curve, std::function<void(double)> apply, QObject *parent);
    ~Transition() override;

    double value() const { return m_value; }
    double target() const { return m_target; }
    bool isRunning() const { return m_animation.state() == QAbstractAnimation::Running; }
    void setTarget(double target, bool animated = true);

Q_SIGNALS:
    void finished();

private:
    void set(double value);

    QVariantAnimation m_animation;
    std::function<void(double)> m_apply;
    double m_value = 0;
    double m_target = 0;
};

// Whether a transition owned by root or by anything under it is still on
// its way: a window shows its settled look once none is.
bool transitionsRunning(const QObject *root);

} // namespace Lumio::Kit
