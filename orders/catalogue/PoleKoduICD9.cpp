#include "orders/catalogue/PoleKoduICD9.h"

#include "orders/catalogue/dProcedury.h"
#include "platform/core/KvnError.h"
#include "ui/controls/KvnControlsFunc.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>

int ProceduraKoduICD9(const QString& AKod) {
    const QString kod = AKod.trimmed();
    if (kod.isEmpty() || kod == u".")
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const int procedura = TdmProcedury::ProceduraICD9(kod);
    if (procedura < 1)
        throw EKvnError(QStringLiteral("Brak procedury o podanym symbolu"));
    return procedura;
}

bool ZdarzeniePolaICD9(QLineEdit& AEdit, QEvent& AEvent, const std::function<void(const QString&)>& ANowa) {
    if (AEvent.type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(AEvent);
        if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
            key.modifiers() == Qt::NoModifier) {
            const QString kod = AEdit.text();
            RunReported([&ANowa, &kod] { ANowa(kod); });
            return true;
        }
    } else if (AEvent.type() == QEvent::FocusOut) {
        AEdit.clear();
    }
    return false;
}
