// The orders module: the procedures an order names, with those of the equipment booked for it.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"

#include <QScopeGuard>

namespace {

const QString kPozycja = QStringLiteral("POZYCJA");

int NastepnaPozycjaProcedury(int zlecenie) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q,
                    {QStringLiteral("SELECT MAX(Pozycja) FROM Procedury_zlecenia"),
                     QStringLiteral("WHERE Zlecenie = :zlecenie")},
                    {zlecenie});
    return (q->IsEmpty() || q->Fields(0).IsNull() ? 0 : q->Fields(0).AsInteger()) + 1;
}

// The list's value of a field it may lack.
void Ustaw(KvnDataSet& d, const char* name, const QVariant& value) {
    if (KvnField* f = d.FindField(QString::fromLatin1(name)); f && value.isValid())
        f->SetAsVariant(value);
}

} // namespace

void TdmZlecenia::UstawProcedury() {
    m_procedury->BeforeInsert = [this](KvnDataSet&) {
        if (MaWiersz(*m_zlecenia))
            PrzedEdycja();
    };
    m_procedury->OnReconcileError = [this](KvnDataSet&, const EKvnError& error, KvnUpdateKind,
                                           KvnReconcileAction&) {
        BladPozycji(*m_procedury, error, "POZYCJA");
    };
}

void TdmZlecenia::OtwarcieProcedurZlecenia() {
    const int klucz = KluczBiezacegoZlecenia();
    m_procedury->DisableControls();
    const auto koniec = qScopeGuard([this] {
        if (m_procedury->Active())
            m_procedury->First();
        m_procedury->EnableControls();
    });
    m_procedury->Close();
    m_procedury->QuickExecSQL({QStringLiteral("SELECT * FROM Procedury_zlecenia"),
                               QStringLiteral("WHERE Zlecenie = :klucz"), QStringLiteral("ORDER BY Pozycja")},
                              {klucz});
    if (klucz <= 0)
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(
        *q,
        {QStringLiteral("SELECT A.Procedura"),
         QStringLiteral("FROM Aparatura_medyczna A, Procedury P, Rezerwacje_aparatury R"),
         QStringLiteral("WHERE"),
         QStringLiteral("  R.Zlecenie = :zlec AND A.Klucz = R.Aparat AND P.Klucz = A.Procedura AND"),
         QStringLiteral("  (SELECT COUNT (Z.Procedura) FROM Procedury_zlecenia Z"),
         QStringLiteral("   WHERE Z.Zlecenie = R.Zlecenie AND Z.Procedura = A.Procedura) = 0")},
        {klucz});
    // Two devices of one procedure make one procedure of the order.
    QList<int> brakujace;
    for (q->First(); !q->Eof(); q->Next())
        if (!brakujace.contains(q->Fields(0).AsInteger()))
            brakujace << q->Fields(0).AsInteger();
    for (const int procedura : brakujace)
        NowaProceduraZlecenia(procedura);
}

void TdmZlecenia::NowaProceduraZlecenia(int AProc) {
    const int zlecenie = KluczBiezacegoZlecenia();
    if (zlecenie <= 0)
        throw EKvnError(QStringLiteral("Brak zlecenia"));
    if (!m_procedury->Active())
        m_procedury->QuickExecSQL({QStringLiteral("SELECT * FROM Procedury_zlecenia"),
                                   QStringLiteral("WHERE Zlecenie = :klucz"),
                                   QStringLiteral("ORDER BY Pozycja")},
                                  {zlecenie});
    m_procedury->Last();
    const int ostatnia = m_procedury->IsEmpty() ? 0 : m_procedury->FieldByName(kPozycja).AsInteger();
    // The highest stored number counts too: another workstation may have added one meanwhile.
    const int pozycja = std::max(ostatnia + 1, NastepnaPozycjaProcedury(zlecenie));
    m_procedury->Append();
    // Stock movements and the archive know a procedure of an order by a key of its own.
    if (KvnField* klucz = m_procedury->FindField(QStringLiteral("KLUCZ")))
        klucz->SetAsInteger(TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")));
    m_procedury->FieldByName(QStringLiteral("ZLECENIE")).SetAsInteger(zlecenie);
    m_procedury->FieldByName(kPozycja).SetAsInteger(pozycja);
    m_procedury->FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(AProc);
    Procedury_zleceniaZapisz();
}

void TdmZlecenia::Procedury_zleceniaZapisz() {
    ZapiszPozycje(*m_procedury, "POZYCJA", [this] {
        return NastepnaPozycjaProcedury(m_procedury->FieldByName(QStringLiteral("ZLECENIE")).AsInteger());
    });
}

void TdmZlecenia::Procedury_zleceniaAnuluj() {
    KvnRegisterDataSet(this, *m_procedury).Cancel();
}

void TdmZlecenia::Procedury_zleceniaUsun() {
    if (!m_procedury->Active() || m_procedury->IsEmpty())
        return;
    UsunBiezacyWiersz(this, *m_procedury);
}

void TdmZlecenia::Procedury_zleceniaWyczysc() {
    if (m_procedury->Active())
        m_procedury->Close();
}

void TdmZlecenia::UtworzProcedury(int AZlec, KvnDataSet& ADataSet) {
    if (!ADataSet.Active() || ADataSet.IsEmpty())
        return;
    TworzenieWykazuProcedur = true;
    ADataSet.DisableControls();
    const auto koniec = qScopeGuard([this, &ADataSet] {
        TworzenieWykazuProcedur = false;
        ADataSet.EnableControls();
    });
    m_procedury->Close();
    m_procedury->QuickExecSQL({QStringLiteral("SELECT * FROM Procedury_zlecenia"),
                               QStringLiteral("WHERE Zlecenie = :klucz"), QStringLiteral("ORDER BY Pozycja")},
                              {AZlec});
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    try {
        int pozycja = 0;
        for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
            m_procedury->Append();
            if (KvnField* klucz = m_procedury->FindField(QStringLiteral("KLUCZ")))
                klucz->SetAsInteger(db.FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")));
            m_procedury->FieldByName(QStringLiteral("ZLECENIE")).SetAsInteger(AZlec);
            m_procedury->FieldByName(kPozycja).SetAsInteger(++pozycja);
            m_procedury->FieldByName(QStringLiteral("PROCEDURA"))
                .SetAsVariant(WartoscJesliJest(ADataSet, "PROCEDURA"));
            m_procedury->FieldByName(QStringLiteral("UWAGI"))
                .SetAsVariant(WartoscJesliJest(ADataSet, "UWAGI"));
            m_procedury->Post();
        }
        WTransakcji(this, [this] { m_procedury->ApplyUpdates(0); });
    } catch (...) {
        // Nothing of the list is kept half-written in the dataset either.
        if (Edytowany(*m_procedury))
            m_procedury->Cancel();
        if (m_procedury->ChangeCount() > 0)
            m_procedury->CancelUpdates();
        throw;
    }
}

void TdmZlecenia::PrzepiszProcedury(int AZlec, KvnDataSet& ADataSet) {
    m_procedury->Close();
    m_procedury->QuickExecSQL({QStringLiteral("SELECT * FROM Procedury_zlecenia"),
                               QStringLiteral("WHERE Zlecenie = :klucz"), QStringLiteral("ORDER BY Pozycja")},
                              {AZlec});
    for (m_procedury->First(); !m_procedury->Eof(); m_procedury->Next()) {
        ADataSet.Append();
        Ustaw(ADataSet, "PROCEDURA", WartoscJesliJest(*m_procedury, "PROCEDURA"));
        Ustaw(ADataSet, "OPISPROCEDURY", WartoscJesliJest(*m_procedury, "OpisProcedury"));
        Ustaw(ADataSet, "MKPM", WartoscJesliJest(*m_procedury, "MKPM"));
        Ustaw(ADataSet, "SYMBOL", WartoscJesliJest(*m_procedury, "Symbol"));
        Ustaw(ADataSet, "UWAGI", WartoscJesliJest(*m_procedury, "UWAGI"));
        ADataSet.Post();
    }
}
