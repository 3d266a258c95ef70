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

TKontekstListy TKontekstListy::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsString(0), AArgs.ArgsAsString(1), AArgs.ArgsAsString(2)};
}

void TdlgList::Install() {
    TdlgDialogs::Install();
    const TKontekstListy& kontekst = Kontekst<TKontekstListy>();
    m_wykaz->SetLocalDictionary(kontekst.Lista.split(u'\n'));
    m_wykaz->SetValue(kontekst.Wartosc);
    setWindowTitle(kontekst.Tytul.isEmpty() ? kDefaultCaption : kontekst.Tytul);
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
    return ExecuteDialog(dialog, TKontekstListy{listText, preset, caption}, true);
}
