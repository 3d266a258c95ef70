#include "ui/dialogs/KvnListDialog.h"

#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnListBox.h"

#include <QVBoxLayout>

QString SelectedListValue;

namespace {

const QString kDefaultCaption = QStringLiteral("Wybór pozycji listy");

} // namespace

TdlgList::TdlgList(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(kDefaultCaption);
    m_wykaz = new TKvnListBox(this);
    m_wykaz->setObjectName(QStringLiteral("Wykaz"));
    DataLayout()->addWidget(m_wykaz);
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nWYBRANO\n"));
    connect(m_wykaz, &QListWidget::itemDoubleClicked, this, [this] { acnOK()->trigger(); });
}

void TdlgList::Install() {
    TdlgDialogs::Install();
    m_wykaz->SetLocalDictionary(ArgsAsString(0).split(u'\n'));
    m_wykaz->SetValue(ArgsAsString(1));
    const QString caption = ArgsAsString(2);
    setWindowTitle(caption.isEmpty() ? kDefaultCaption : caption);
}

void TdlgList::KvnTestForm() {
    SetFormState(QStringLiteral("WYBRANO"), !m_wykaz->Value().isEmpty());
}

void TdlgList::OkExecute() {
    SelectedListValue = m_wykaz->Value();
    TdlgDialogs::OkExecute();
}

bool SelectFromList(const QString& listText, const QString& preset, const QString& caption) {
    QPointer<TdlgList> dialog;
    return ExecuteDialog(dialog, {listText, preset, caption}, nullptr, true);
}
