// The orders module: what the satellites of an order share in saving their rows.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"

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
    return MaWiersz(*m_zlecenia) ? m_zlecenia->FieldByName(QStringLiteral("KLUCZ")).AsInteger() : 0;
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
    // A row posted but not stored goes back into edit with what was typed through the journal
    // of the transaction, before the error reaches here.
    try {
        WTransakcji(this, [&d] {
            d.Post();
            d.ApplyUpdates(0);
        });
    } catch (const EPozycjaZajeta& zajeta) {
        QString tekst = zajeta.Message();
        if (stan == KvnDataSetState::Insert && nastepny) {
            const int numer = nastepny();
            d.FieldByName(QString::fromLatin1(pozycja)).SetAsInteger(numer);
            tekst += QStringLiteral("\n\rpozycji nadano numer %1, proszę zapisać ją ponownie").arg(numer);
        }
        throw EKvnError(tekst);
    }
}
