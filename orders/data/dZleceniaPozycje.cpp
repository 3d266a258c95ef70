// The orders module: what the satellites of an order share in saving their rows.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"

#include <QScopeGuard>

namespace {

// A position number another workstation stored first: the unique key of the order's positions
// refused the row.
class EPozycjaZajeta : public EKvnError {
public:
    explicit EPozycjaZajeta(int numer)
        : EKvnError(QStringLiteral("Pozycja nr %1 została w tym czasie zapisana przez innego użytkownika")
                        .arg(numer)),
          Numer(numer) {}
    int Numer;
};

bool NaruszonyKlucz(const QString& message) {
    return message.contains(QStringLiteral("PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive) ||
           message.contains(QStringLiteral("duplicate value"), Qt::CaseInsensitive);
}

} // namespace

int TdmZlecenia::KluczBiezacegoZlecenia() const {
    return m_zlecenia->Active() && !m_zlecenia->IsEmpty()
               ? m_zlecenia->FieldByName(QStringLiteral("KLUCZ")).AsInteger()
               : 0;
}

void TdmZlecenia::BladPozycji(TKvnClientDataSet& d, const EKvnError& error, const char* pozycja) {
    if (pozycja && NaruszonyKlucz(error.Message()))
        throw EPozycjaZajeta(d.FieldByName(QString::fromLatin1(pozycja)).AsInteger());
    throw EKvnError(error.Message());
}

void TdmZlecenia::ZapiszPozycje(TKvnClientDataSet& d, const char* pozycja,
                                const std::function<int()>& nastepny) {
    if (!Edytowany(d))
        return;
    const KvnDataSetState stan = d.State();
    QVariantList wartosci;
    for (int i = 0; i < d.FieldCount(); ++i)
        wartosci << d.Field(i)->AsVariant();
    // The row was posted but not stored: it goes back into edit with what was typed, and the
    // caller's transaction is rolled back by its owner.
    const auto przywroc = [&] {
        if (Edytowany(d))
            return;
        if (d.ChangeCount() > 0)
            d.CancelUpdates();
        m_przywracaniePozycji = true;
        auto koniec = qScopeGuard([this] { m_przywracaniePozycji = false; });
        if (stan == KvnDataSetState::Insert)
            d.Append();
        else
            d.Edit();
        for (int i = 0; i < d.FieldCount() && i < wartosci.size(); ++i) {
            KvnField* field = d.Field(i);
            if (field->FieldKind() == KvnFieldKind::Data)
                field->SetAsVariant(wartosci.at(i));
        }
    };
    try {
        WTransakcji(this, [&d] {
            d.Post();
            d.ApplyUpdates(0);
        });
    } catch (const EPozycjaZajeta& zajeta) {
        przywroc();
        QString tekst = zajeta.Message();
        if (stan == KvnDataSetState::Insert && nastepny) {
            const int numer = nastepny();
            d.FieldByName(QString::fromLatin1(pozycja)).SetAsInteger(numer);
            tekst += QStringLiteral("\n\rpozycji nadano numer %1, proszę zapisać ją ponownie").arg(numer);
        }
        throw EKvnError(tekst);
    } catch (...) {
        przywroc();
        throw;
    }
}
