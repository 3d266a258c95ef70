#include "ui/shell/KvnMemoHints.h"

#include "framework/dataset/KvnPodpowiedziMemo.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "ui/memo/frmPodpowiedziMemo.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

void TKvnMemoHints::MemoPopUp(QMenu* menu, TKvnParamList& entries, const QString& address,
                              const TKvnProgram& program) {
    if (address.isEmpty())
        return;
    menu->addSeparator()->setData(-1);
    QAction* edit = menu->addAction(QStringLiteral("Edycja podpowiedzi dla pola"));
    edit->setObjectName(QStringLiteral("DMenu0"));
    edit->setData(-1);
    FAdresMemoPopUp = address;
    QObject::connect(edit, &QAction::triggered, m_context, [this, address] {
        QPointer<TfrmPodpowiedziMemo> form;
        TOpenFormParams params;
        params.Kontekst = TKontekstPodpowiedziMemo{address, FPrawaMemoPopUp};
        params.Modal = true;
        params.DeleteAfterClose = true;
        OpenForm(form, params);
    });
    const QString hints = PodpowiedziPola(address, program.UserKey, program.OrgUnitKey());
    if (!hints.isEmpty())
        entries.SetParamText(hints);
}
