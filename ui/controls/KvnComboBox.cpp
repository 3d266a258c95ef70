#include "ui/controls/KvnComboBox.h"

#include "framework/program/KvnProgram.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>

namespace {

QColor ColourOf(const QString& text) {
    bool ok = false;
    const int value = text.startsWith(u'$') ? text.mid(1).toInt(&ok, 16) : text.toInt(&ok);
    // Stored colours are 0x00BBGGRR.
    return ok ? QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF) : QColor(Qt::black);
}

} // namespace

TKvnComboBox::TKvnComboBox(QWidget* parent)
    : TKvnControlOf(parent),
      m_binding(this, [this](TKvnOpenDataField& field) { SetValue(field.AsString()); }) {
    InitControl();
    connect(this, &QComboBox::activated, this, &TKvnComboBox::Clicked);
}

TKvnComboBox::~TKvnComboBox() {
    LeaveDictionary();
    DoneControl();
}

void TKvnComboBox::SetShowType(TKvnShowType type) {
    m_showType = type;
    LocalRefresh();
}

void TKvnComboBox::SetReadOnly(bool value) {
    if (value && !m_readOnly)
        m_savedIndex = currentIndex();
    m_readOnly = value;
    LookRefresh();
}

QString TKvnComboBox::Value() const {
    if (currentIndex() < 0)
        return {};
    const QVariant key = itemData(currentIndex());
    return key.isValid() ? key.toString() : itemText(currentIndex());
}

QString TKvnComboBox::Name() const {
    if (ActionMode != cmVorn || currentIndex() < 0)
        return {};
    const int line = m_lines.IndexOfKey(Value());
    return line < 0 ? QString() : m_lines.Description(line);
}

void TKvnComboBox::SetValue(const QString& value) {
    if (value.isEmpty()) {
        setCurrentIndex(-1);
    } else if (const int line = m_lines.IndexOfKey(value); line >= 0 && line < count()) {
        setCurrentIndex(line);
    }
    if (!property("OwnHint").toBool())
        setToolTip(Name());
    Send();
}

void TKvnComboBox::SetInit(const QString& key) {
    m_init = key;
    SetValue(key);
}

void TKvnComboBox::Rebuild() {
    const QSignalBlocker blocker(this);
    clear();
    for (int i = 0; i < m_lines.Count(); ++i) {
        const QString key = m_lines.Key(i);
        addItem(m_lines.Shown(i, m_showType, Separator), key);
        QColor colour;
        bool hasColour = false;
        if (!DictionaryColors.isEmpty()) {
            for (const QString& line : DictionaryColors)
                if (line.section(u'=', 0, 0) == key) {
                    colour = ColourOf(line.section(u'=', 1));
                    hasColour = true;
                }
            if (!hasColour) {
                colour = QColor(Qt::black);
                hasColour = true;
            }
        } else if (OnValueColor) {
            colour = QColor(Qt::black);
            OnValueColor(this, key, colour);
            hasColour = true;
        }
        if (hasColour) {
            QPixmap mark(11, 11);
            mark.fill(colour);
            setItemIcon(i, QIcon(mark));
        }
    }
}

void TKvnComboBox::LocalRefresh() {
    const QString value = Value();
    Rebuild();
    SetValue(value.isEmpty() ? m_init : value);
}

void TKvnComboBox::DictionaryChanged(const QString& text) {
    const QString value = Value();
    m_lines.SetText(text);
    Rebuild();
    SetValue(value.isEmpty() ? m_init : value);
}

void TKvnComboBox::Clicked() {
    if (m_readOnly)
        setCurrentIndex(m_savedIndex);
    Send();
    if (OnClick)
        OnClick(this);
}

void TKvnComboBox::Send() {
    m_binding.Send(Name(), Value());
}

void TKvnComboBox::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && shift == Qt::NoModifier) {
        showPopup();
        return;
    }
    if (key == Qt::Key_Delete && shift == Qt::NoModifier && !m_readOnly) {
        SetValue(m_init);
        if (OnChange)
            OnChange(this);
        return;
    }
    if (key != 0)
        HandleNavigationKey(parentWidget(), this, key, shift);
    if (key == 0)
        return;
    if (m_readOnly && event->text().size() > 0)
        return; // typing would choose another entry
    QComboBox::keyPressEvent(event);
}

void TKvnComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    if (contextMenuPolicy() == Qt::DefaultContextMenu && !m_menu && m_showType != stValue &&
        ActionMode == cmVorn && !m_lines.IsEmpty()) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("DMenu"));
        QAction* item =
            m_menu->addAction(m_showType == stName ? QStringLiteral("Pokaż identyfikatory słownikowe")
                                                   : QStringLiteral("Ukryj identyfikatory słownikowe"));
        item->setObjectName(QStringLiteral("DMenuDict"));
        connect(item, &QAction::triggered, this, &TKvnComboBox::ToggleIdentifiers);
    }
    if (!property("OwnHint").toBool())
        setToolTip(Name());
    if (OnEnter)
        OnEnter(this);
    LookRefresh();
}

void TKvnComboBox::ToggleIdentifiers() {
    SetShowType(m_showType == stName ? stBoth : stName);
    if (m_menu && !m_menu->actions().isEmpty())
        m_menu->actions().first()->setText(m_showType == stName
                                               ? QStringLiteral("Pokaż identyfikatory słownikowe")
                                               : QStringLiteral("Ukryj identyfikatory słownikowe"));
}

void TKvnComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (m_menu && !m_menu->isVisible())
        delete m_menu;
    if (OnExit)
        OnExit(this);
    LookRefresh();
}

void TKvnComboBox::contextMenuEvent(QContextMenuEvent* event) {
    if (m_menu)
        m_menu->exec(event->globalPos());
}

void TKvnComboBox::showEvent(QShowEvent* event) {
    QComboBox::showEvent(event);
    if (m_created)
        return;
    m_created = true;
    if (toolTip().isEmpty() && ActionMode == cmVorn)
        setProperty("OwnHint", false);
    else if (!toolTip().isEmpty())
        setProperty("OwnHint", true);
    const QString value = Value();
    Rebuild();
    SetValue(value.isEmpty() ? m_init : value);
    JoinLookRegistry();
    LookRefresh();
}

void TKvnComboBox::LookReadOnly() {
    if (TKvnProgram* program = TKvnProgram::Current()) {
        SetColour(program->ColorReadOnly);
        SetShiftedFont();
        update();
    }
}

void TKvnComboBox::LookPlain() {
    SetColour(m_initialColour);
    update();
}

void TKvnComboBox::RegisterOpenDataObject(const QString& name, const QString& keyName,
                                          TKvnOpenDataObject* object, QLabel* label) {
    m_binding.Register(name, keyName, object, label);
    Send();
}

void TKvnComboBox::UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object) {
    m_binding.UnRegister(name, object);
}
