#include "controls/hotspot_accessible.h"

#include "controls/hotspot.h"

#include <QAccessibleWidget>
#include <QApplication>

namespace dk {

namespace {

// A hotspot draws nothing, so Qt would describe it as a bare client area without a name or
// an action; this tells the user what the painted words under it say and lets them press it.
class HotspotAccessible : public QAccessibleWidget
{
public:
    explicit HotspotAccessible(Hotspot* hotspot) : QAccessibleWidget(hotspot, QAccessible::Button)
    {
    }

    QStringList actionNames() const override { return {pressAction()}; }

    QStringList keyBindingsForAction(const QString& actionName) const override
    {
        if (actionName != pressAction())
            return {};
        QStringList bindings;
        for (const QKeySequence& key : static_cast<const Hotspot*>(widget())->keys())
            bindings << key.toString(QKeySequence::NativeText);
        return bindings;
    }

    // The press is the click: the one signal the window routes, and only when a mouse click
    // would reach the hotspot too (not while a modal box holds the input).
    void doAction(const QString& actionName) override
    {
        auto* hotspot = static_cast<Hotspot*>(widget());
        if (actionName != pressAction() || !hotspot->isEnabled() || blockedByModalBox(*hotspot))
            return;
        emit hotspot->clicked();
    }

private:
    static bool blockedByModalBox(const QWidget& widget)
    {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal != nullptr && modal != widget.window();
    }
};

QAccessibleInterface* hotspotInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String(Hotspot::staticMetaObject.className()))
        return nullptr;
    auto* hotspot = qobject_cast<Hotspot*>(object);
    return hotspot != nullptr ? new HotspotAccessible(hotspot) : nullptr;
}

} // namespace

void installHotspotAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(hotspotInterface);
        return true;
    }();
    (void)installed;
}

} // namespace dk
