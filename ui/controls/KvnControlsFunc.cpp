#include "ui/controls/KvnControlsFunc.h"

#include "ui/shell/KvnExceptionHandler.h"

#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/controls/KvnContainer.h"
#include "ui/controls/KvnControl.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QWidget>

namespace {

constexpr int kTolerance = 3;

TKvnControl* AsControl(QWidget* widget) {
    return dynamic_cast<TKvnControl*>(widget);
}

QList<QWidget*> Candidates(QWidget* container, QWidget* control) {
    QList<QWidget*> result;
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != control && !child->isWindow() && IsFocusable(child))
            result << child;
    return result;
}

bool SameRow(const QWidget* x, const QWidget* c) {
    return x->y() > c->y() - kTolerance && x->y() < c->y() + kTolerance;
}

int Dx(const QWidget* x, const QWidget* c) {
    return std::abs(x->x() - c->x());
}

QWidget* LockSource(QWidget* container) {
    if (auto* scroll = qobject_cast<QScrollArea*>(container); scroll && scroll->widget())
        return scroll->widget();
    return container;
}

} // namespace

void SetControlReadOnly(QWidget* control, bool value) {
    if (TKvnControl* kvn = AsControl(control))
        kvn->SetReadOnly(value);
}

bool ActionAllowsLock(const QAction* action) {
    const auto* kvn = qobject_cast<const TKvnCustomAction*>(action);
    return !kvn || !kvn->AlterReadOnly;
}

void LockControls(QWidget* container, bool value) {
    for (QWidget* child : LockSource(container)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        TKvnControl* kvn = AsControl(child);
        if (!kvn || !kvn->LockedByContainer() || !kvn->Lockable() || !ActionAllowsLock(kvn->KvnAction()))
            continue;
        kvn->SetReadOnly(value);
    }
}

bool IsFocusable(const QWidget* control) {
    return control && control->isEnabled() && control->isVisible() && (control->focusPolicy() & Qt::TabFocus);
}

QWidget* LeftNeighbour(QWidget* container, QWidget* control) {
    QWidget* best = control;
    for (QWidget* x : Candidates(container, control))
        if (x->x() > 0 && x->x() < control->x() && SameRow(x, control) &&
            (best == control || x->x() > best->x()))
            best = x;
    return best;
}

QWidget* RightNeighbour(QWidget* container, QWidget* control) {
    QWidget* best = control;
    for (QWidget* x : Candidates(container, control))
        if (x->x() > control->x() && x->x() < container->width() && SameRow(x, control) &&
            (best == control || x->x() < best->x()))
            best = x;
    return best;
}

QWidget* UpperNeighbour(QWidget* container, QWidget* control) {
    QWidget* best = control;
    int bestTop = 0, bestHeight = 0, bestDx = container->width();
    for (QWidget* x : Candidates(container, control)) {
        if (x->y() + x->height() - kTolerance >= control->y())
            continue;
        const int dx = Dx(x, control);
        if (x->y() > bestTop + bestHeight - kTolerance || (x->y() > bestTop - kTolerance && dx < bestDx)) {
            best = x;
            bestTop = x->y();
            bestHeight = x->height();
            bestDx = dx;
        }
    }
    return best;
}

QWidget* LowerNeighbour(QWidget* container, QWidget* control) {
    QWidget* best = control;
    int bestTop = container->height(), bestDx = container->width();
    for (QWidget* x : Candidates(container, control)) {
        if (x->y() <= control->y() + control->height() - kTolerance)
            continue;
        const int dx = Dx(x, control);
        if (x->y() + x->height() - kTolerance < bestTop || (x->y() < bestTop + kTolerance && dx < bestDx)) {
            best = x;
            bestTop = x->y();
            bestDx = dx;
        }
    }
    return best;
}

QWidget* NextTabControl(QWidget* container, QWidget* control) {
    auto* kvn = dynamic_cast<TKvnContainer*>(container);
    return kvn ? kvn->FindNextControl(control, true, true, true) : control;
}

QWidget* PriorTabControl(QWidget* container, QWidget* control) {
    auto* kvn = dynamic_cast<TKvnContainer*>(container);
    return kvn ? kvn->FindNextControl(control, false, true, true) : control;
}

QWidget* ParentForm(QWidget* control) {
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (w->isWindow())
            return w;
    return nullptr;
}

bool HasMnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) != u'&')
            return true;
        ++i;
    }
    return false;
}

QString StripMnemonic(const QString& text) {
    if (!text.contains(u'&'))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        result += text.at(i);
    }
    return result;
}

namespace {

// The layout holding the widget, at any depth below the given one, and the widget's place there.
QLayout* HoldingLayout(QLayout* layout, const QWidget* widget, int& index) {
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            index = i;
            return layout;
        }
        if (QLayout* found = HoldingLayout(item->layout(), widget, index))
            return found;
    }
    return nullptr;
}

QWidget* FieldAfter(const QLabel& label) {
    int index = -1;
    QLayout* layout =
        HoldingLayout(label.parentWidget() ? label.parentWidget()->layout() : nullptr, &label, index);
    if (!layout)
        return nullptr;
    for (int i = index + 1; i < layout->count(); ++i) {
        QWidget* widget = layout->itemAt(i)->widget();
        if (widget && !qobject_cast<QLabel*>(widget) && (widget->focusPolicy() & Qt::TabFocus))
            return widget;
    }
    return nullptr;
}

} // namespace

void BindLabelBuddies(QWidget& root) {
    for (QLabel* label : root.findChildren<QLabel*>()) {
        if (label->buddy() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()) ||
            !HasMnemonic(label->text()))
            continue;
        if (QWidget* field = FieldAfter(*label))
            label->setBuddy(field);
        else
            label->setText(StripMnemonic(label->text()));
    }
}

void FitColumnWidth(QWidget& column, int least) {
    column.setMinimumWidth(least);
    column.setMaximumWidth(QWIDGETSIZE_MAX);
    column.setSizePolicy(QSizePolicy::Fixed, column.sizePolicy().verticalPolicy());
    column.updateGeometry();
}

namespace {

enum class Move { None, Left, Right, Up, Down, Prior, Next };

// The movement a key names, whatever the group makes of it.
Move KeyMove(int key) {
    switch (key) {
    case Qt::Key_Left:
        return Move::Left;
    case Qt::Key_Right:
        return Move::Right;
    case Qt::Key_Up:
        return Move::Up;
    case Qt::Key_Down:
        return Move::Down;
    case Qt::Key_PageUp:
        return Move::Prior;
    case Qt::Key_PageDown:
        return Move::Next;
    default:
        return Move::None;
    }
}

// Which movement a key makes in a control's group; Alt means exactly Alt, none means no modifier.
Move Classify(TKvnNavGroup group, int key, Qt::KeyboardModifiers shift, bool keyPressedAfterEnter) {
    shift &= ~Qt::KeypadModifier;
    const bool alt = shift == Qt::AltModifier;
    const bool none = shift == Qt::NoModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const Move move = KeyMove(key);
    // Sideways always wants Alt where it moves at all: without it the arrows stay in the text.
    const bool sideways = move == Move::Left || move == Move::Right;
    switch (group) {
    case TKvnNavGroup::Edit:
        if (sideways)
            return alt ? move : Move::None;
        if (move != Move::None)
            return move;
        return enter && none && keyPressedAfterEnter ? Move::Next : Move::None;
    case TKvnNavGroup::Memo:
    case TKvnNavGroup::List:
        if (alt)
            return move;
        return group == TKvnNavGroup::List && enter && none ? Move::Next : Move::None;
    case TKvnNavGroup::Button:
    case TKvnNavGroup::Check:
        if (sideways)
            return alt ? move : Move::None;
        // Page Down is the button's own key.
        return none && move != Move::Next ? move : Move::None;
    case TKvnNavGroup::None:
        break;
    }
    return Move::None;
}

using NeighbourFinder = QWidget* (*)(QWidget*, QWidget*);

// The finder of each movement but None, in the order of Move.
constexpr NeighbourFinder kFinders[] = {LeftNeighbour,  RightNeighbour,  UpperNeighbour,
                                        LowerNeighbour, PriorTabControl, NextTabControl};

} // namespace

bool HandleNavigationKey(QWidget* container, QWidget* control, int& key, Qt::KeyboardModifiers shift) {
    TKvnControl* kvn = AsControl(control);
    if (!container || !kvn)
        return false;
    bool pressed = true;
    if (const QVariant flag = control->property("KeyPressedAfterEnter"); flag.isValid())
        pressed = flag.toBool();
    const Move move = Classify(kvn->NavigationGroup(), key, shift, pressed);
    if (move == Move::None)
        return false;
    QWidget* destination = kFinders[int(move) - 1](container, control);
    if (destination)
        key = 0;
    if (auto* box = dynamic_cast<TKvnContainer*>(container); box && box->OnNextControl)
        box->OnNextControl(control, destination, key, shift);
    if (!IsFocusable(destination))
        return false;
    destination->setFocus(Qt::OtherFocusReason);
    return true;
}

int KeyAfterHandlers(
    QWidget* control, const QKeyEvent& event,
    const std::function<void(QWidget* sender, int& key, Qt::KeyboardModifiers shift)>& onKeyDown) {
    int key = event.key();
    const Qt::KeyboardModifiers shift = event.modifiers() & ~Qt::KeypadModifier;
    if (onKeyDown)
        onKeyDown(control, key, shift);
    if (key != 0)
        HandleNavigationKey(control->parentWidget(), control, key, shift);
    return key;
}

QString ErrorText(const std::exception& error) {
    if (const auto* kvn = dynamic_cast<const EKvnError*>(&error))
        return kvn->Message();
    return QString::fromLocal8Bit(error.what());
}

void RunReported(const std::function<void()>& step) {
    try {
        step();
    } catch (const EKvnAbort&) {
    } catch (const std::exception&) {
        // The program-wide handler decides: a lost connection ends the program, the rest is shown.
        KvnHandleException(std::current_exception());
    }
}
