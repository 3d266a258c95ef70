// The orders module: the enteral-nutrition plan of an order and the administrations recorded
// against it.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncText.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"

namespace {

const KvnFieldSpec kPolaPlanu[] = {
    {"Data", KvnFieldType::DateTime, 0},      {"KtoPodal", KvnFieldType::String, 80},
    {"IlPodan", KvnFieldType::Integer, 0},    {"cCzas", KvnFieldType::String, 100},
    {"cPreparat", KvnFieldType::String, 100}, {"cSzybkosc", KvnFieldType::String, 100},
    {"OpisDoby", KvnFieldType::String, 20},   {"ZKCL", KvnFieldType::Integer, 0},
    {"ZObjetosc", KvnFieldType::Integer, 0},  {"WKCL", KvnFieldType::Integer, 0},
    {"WObjetosc", KvnFieldType::Integer, 0},
};

int Licz(const QStringList& sql, const QVariantList& params) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q, sql, params);
    return q->IsEmpty() || q->Fields(0).IsNull() ? 0 : q->Fields(0).AsInteger();
}

int NastepnaPozycjaPlanu(int zlecenie) {
    return Licz({QStringLiteral("SELECT MAX(Pozycja) FROM Poz_lecz_dojelit"),
                 QStringLiteral("WHERE Zlecenie = :zlec")},
                {zlecenie}) +
           1;
}

// The keys of dictionary DobaDojelit in their order.
QStringList KluczeDob() {
    QStringList klucze;
    for (const QString& linia : TextToLines(PodmiotParams(0).SectionText(QStringLiteral("DobaDojelit")))) {
        const QString klucz = PairName(linia).trimmed();
        if (!klucz.isEmpty())
            klucze << klucz;
    }
    return klucze;
}

void PlanOblicz(TKvnFields& f, int wstawianaPozycja) {
    const QString typ = Tekst(f, "TYP");
    const int historia = Liczba(f, "HISTORIA");
    if (typ == u"W" && historia > 0) {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto q = db.NewQuery();
        if (db.IsRecord(*q,
                        {QStringLiteral("SELECT H.Data, O.Nazwisko, O.Imie"),
                         QStringLiteral("FROM Historia H, Osoby O"),
                         QStringLiteral("WHERE H.Klucz = :klucz AND O.Klucz = H.Osoba")},
                        {historia})) {
            UstawPoleZestawu(f, "Data", q->FieldByName(QStringLiteral("DATA")).Value());
            UstawPoleZestawu(f, "KtoPodal", Tekst(*q, "NAZWISKO") + u' ' + Tekst(*q, "IMIE"));
        }
    }
    const int zlecenie = Liczba(f, "ZLECENIE");
    const int pozycja = Liczba(f, "POZYCJA");
    if (typ == u"Z" && !(wstawianaPozycja > 0 && pozycja == wstawianaPozycja))
        UstawPoleZestawu(
            f, "IlPodan",
            Licz({QStringLiteral("SELECT COUNT(Pozycja) FROM Poz_lecz_dojelit"),
                  QStringLiteral("WHERE Zlecenie = :zlecenie AND typ = 'W' AND DoPozycji = :pozycja")},
                 {zlecenie, pozycja}));
    const TKvnField* kcl = f.FindField(QStringLiteral("KCL"));
    const TKvnField* objetosc = f.FindField(QStringLiteral("OBJETOSC"));
    UstawPoleZestawu(f, typ == u"Z" ? "ZKCL" : "WKCL", kcl ? kcl->FValue : QVariant());
    UstawPoleZestawu(f, typ == u"Z" ? "ZObjetosc" : "WObjetosc", objetosc ? objetosc->FValue : QVariant());
    UstawPoleZestawu(f, "cCzas", JoinLines(Tekst(f, "CZAS"), QStringLiteral(" ")));
    UstawPoleZestawu(f, "cPreparat", JoinLines(Tekst(f, "PREPARAT"), QStringLiteral(" ")));
    UstawPoleZestawu(f, "cSzybkosc", JoinLines(Tekst(f, "SZYBKOSC"), QStringLiteral(" ")));
    const QString doba = Tekst(f, "DOBA");
    UstawPoleZestawu(f, "OpisDoby",
                     doba.isEmpty() ? QString()
                                    : PodmiotParams(0).ReadAsString(QStringLiteral("DobaDojelit"), doba));
}

} // namespace

void TdmZlecenia::UstawPlanDojelitowy() {
    KvnDataSet& p = *m_pozLeczDojelit;
    AddFields(p, kPolaPlanu);
    m_pozLeczDojelit->KvnCalcMode = kvncmOnBoth;
    m_pozLeczDojelit->SavePostDataToLog = true;
    m_pozLeczDojelit->PostDataLogKey = QStringLiteral("Zlecenie;Pozycja");
    p.OnCalcFields = [this](KvnDataSet&) {
        PlanOblicz(m_pozLeczDojelit->KvnFields(), m_wstawianaPozycjaPlanu);
    };
    p.BeforeDelete = [](KvnDataSet& d) {
        if (Licz({QStringLiteral("SELECT COUNT(Pozycja) FROM Poz_lecz_dojelit"),
                  QStringLiteral("WHERE Zlecenie = :zlec AND DoPozycji = :poz AND Typ = 'W' ")},
                 {d.FieldByName(QStringLiteral("ZLECENIE")).AsInteger(),
                  d.FieldByName(QStringLiteral("POZYCJA")).AsInteger()}) > 0)
            throw EKvnError(QStringLiteral("Jest realizacja dla wskazanego zlecenia"));
    };
    p.AfterPost = [this](KvnDataSet&) { m_wstawianaPozycjaPlanu = 0; };
    p.AfterCancel = [this](KvnDataSet&) { m_wstawianaPozycjaPlanu = 0; };
    p.AfterClose = [this](KvnDataSet&) { m_wstawianaPozycjaPlanu = 0; };
    m_pozLeczDojelit->OnReconcileError = [this](KvnDataSet&, const EKvnError& error, KvnUpdateKind,
                                                KvnReconcileAction&) {
        BladPozycji(*m_pozLeczDojelit, error, "POZYCJA");
    };
}

void TdmZlecenia::PozLeczDojelitOpenZlec(int AZlec, bool AHist, bool ABezBlokad) {
    m_pozLeczDojelit->Close();
    const QString blokady =
        ABezBlokad ? QStringLiteral(" AND (blokada IS NULL OR blokada <> 'B') ") : QString();
    if (AHist)
        m_pozLeczDojelit->QuickExecSQL({QStringLiteral("SELECT * FROM Poz_lecz_dojelit"),
                                        QStringLiteral("WHERE Zlecenie = :zlec ") + blokady,
                                        QStringLiteral("ORDER BY doba, pozycja, historia")},
                                       {AZlec});
    else
        m_pozLeczDojelit->QuickExecSQL({QStringLiteral("SELECT * FROM Poz_lecz_dojelit"),
                                        QStringLiteral("WHERE Zlecenie = :zlec AND typ = 'Z' ") + blokady,
                                        QStringLiteral("ORDER BY doba, pozycja")},
                                       {AZlec});
}

// The day after the plan's highest: the key of DobaDojelit that follows it, none after the last
// key, the first key for a day the dictionary does not know. Only days written in digits count,
// so a row whose day was left empty (after "99") never stops the next one.
QString TdmZlecenia::NastepnaDoba(int AZlec) const {
    const int najwyzsza =
        Licz({QStringLiteral("SELECT MAX(CAST(Doba AS integer)) FROM Poz_lecz_dojelit"),
              QStringLiteral("WHERE zlecenie = :zlec AND Typ = 'Z' AND Doba SIMILAR TO '[0-9]{1,9}'")},
             {AZlec});
    const QStringList klucze = KluczeDob();
    if (klucze.isEmpty())
        return {};
    const qsizetype at = klucze.indexOf(PadLeft(QString::number(najwyzsza), 2, u'0'));
    if (at < 0)
        return klucze.first();
    return at + 1 < klucze.size() ? klucze.at(at + 1) : QString();
}

void TdmZlecenia::PozLeczDojelitAppend(int AZlec) {
    if (!m_pozLeczDojelit->Active())
        PozLeczDojelitOpenZlec(AZlec, false, false);
    const int pozycja = NastepnaPozycjaPlanu(AZlec);
    const QString doba = pozycja == 1 ? QStringLiteral("00") : NastepnaDoba(AZlec);
    m_pozLeczDojelit->Append();
    m_wstawianaPozycjaPlanu = pozycja;
    KvnDataSet& p = *m_pozLeczDojelit;
    p.FieldByName(QStringLiteral("ZLECENIE")).SetAsInteger(AZlec);
    p.FieldByName(QStringLiteral("TYP")).SetAsString(QStringLiteral("Z"));
    p.FieldByName(QStringLiteral("POZYCJA")).SetAsInteger(pozycja);
    if (!doba.isEmpty())
        p.FieldByName(QStringLiteral("DOBA")).SetAsString(doba);
    p.FieldByName(QStringLiteral("HISTORIA")).SetAsInteger(0);
    p.FieldByName(QStringLiteral("DOPOZYCJI")).SetAsInteger(0);
}

void TdmZlecenia::PozLeczDojelitZapisz() {
    ZapiszPozycje(*m_pozLeczDojelit, "POZYCJA", [this] {
        const int numer =
            NastepnaPozycjaPlanu(m_pozLeczDojelit->FieldByName(QStringLiteral("ZLECENIE")).AsInteger());
        m_wstawianaPozycjaPlanu = numer;
        return numer;
    });
}

void TdmZlecenia::PozLeczDojelitAnuluj() {
    KvnRegisterDataSet(this, *m_pozLeczDojelit).Cancel();
}

void TdmZlecenia::PozLeczDojelitUsun() {
    KvnRegisterDataSet(this, *m_pozLeczDojelit).Delete();
}

void TdmZlecenia::PozLeczDojelitWyczysc() {
    if (m_pozLeczDojelit)
        KvnRegisterDataSet(this, *m_pozLeczDojelit).Clear();
}
