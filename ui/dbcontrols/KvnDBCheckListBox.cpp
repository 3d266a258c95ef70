#include "ui/dbcontrols/KvnDBCheckListBox.h"

#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/dbcontrols/KvnFieldMenu.h"

#include <QContextMenuEvent>
#include <QScopeGuard>

namespace {

QString DictionaryItemCaption(TKvnShowType type) {
    return type == stBoth ? QStringLiteral("Ukryj identyfikatory słownikowe")
                          : QStringLiteral("Pokaż identyfikatory słownikowe");
}

} // namespace

TKvnDBCheckListBox::TKvnDBCheckListBox(QWidget* parent) : TKvnCheckListBox(parent) {
    m_link.OnDataChange = [this] { ReadData(this); };
    m_link.OnActiveChange = [this] { ReadData(this); };
    m_link.OnUpdateData = [this] { WriteData(this); };
}

// The link goes before the list, so that the list's last changes reach no field.
TKvnDBCheckListBox::~TKvnDBCheckListBox() {
    m_link.SetDataSource(nullptr);
}

void TKvnDBCheckListBox::SetDataSource(KvnDataSource* source) {
    m_link.SetDataSource(source);
    ReadData(this);
}

void TKvnDBCheckListBox::SetDataField(const QString& name) {
    m_link.SetFieldName(name);
    ReadData(this);
}

bool TKvnDBCheckListBox::KeepsDictionaryText() const {
    const KvnField* field = m_link.Field();
    return field && field->DataType() == KvnFieldType::Memo && !ValueIsMemo;
}

void TKvnDBCheckListBox::ValueChanged(QObject* sender) {
    TKvnCheckListBox::ValueChanged(sender);
    if (m_reading)
        return;
    KvnField* field = m_link.Field();
    if (!field || !field->DataSet() || !field->DataSet()->Active()) {
        m_reading = true;
        const auto done = qScopeGuard([this] { m_reading = false; });
        ClearChecked();
        return;
    }
    m_writing = true;
    const auto done = qScopeGuard([this] { m_writing = false; });
    if (ReadOnly() || m_link.ReadOnly()) {
        ShowField();
        return;
    }
    m_link.Edit();
    WriteData(sender);
}

void TKvnDBCheckListBox::ReadData(QObject*) {
    if (!m_writing)
        ShowField();
}

void TKvnDBCheckListBox::ShowField() {
    m_reading = true;
    const auto done = qScopeGuard([this] { m_reading = false; });
    const KvnField* field = m_link.Field();
    if (!field)
        SetValue(QString());
    else if (KeepsDictionaryText())
        SetDictionaryValue(field->AsString());
    else
        SetValue(field->AsString());
}

void TKvnDBCheckListBox::WriteData(QObject*) {
    KvnField* field = m_link.Field();
    if (m_link.ReadOnly() || !field || !m_link.DataSource() || !KvnIsEditState(m_link.DataSource()->State()))
        return;
    const QString text = KeepsDictionaryText() ? DictionaryValue() : Value();
    if (text != field->AsString())
        field->SetAsString(text);
}

void TKvnDBCheckListBox::CreatePopup(QObject*) {
    if (contextMenuPolicy() != Qt::DefaultContextMenu || m_menu)
        return;
    m_menu = TKvnFieldMenu::Build(this, m_link.Field(), false, Dictionary());
    if (ShowType == stValue || ActionMode != cmVorn || LocalDictionary().IsEmpty())
        return;
    QAction* identifiers = m_menu->addAction(DictionaryItemCaption(ShowType));
    identifiers->setObjectName(QStringLiteral("DMenuDict"));
    connect(identifiers, &QAction::triggered, this, [this, identifiers] {
        ShowType = ShowType == stName ? stBoth : stName;
        identifiers->setText(DictionaryItemCaption(ShowType));
        LocalRefresh();
    });
}

void TKvnDBCheckListBox::FreePopup(QObject*) {
    delete m_menu;
}

void TKvnDBCheckListBox::contextMenuEvent(QContextMenuEvent* event) {
    if (m_menu)
        m_menu->exec(event->globalPos());
    else
        TKvnCheckListBox::contextMenuEvent(event);
}
