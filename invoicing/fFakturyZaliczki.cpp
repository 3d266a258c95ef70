// Settling advance invoices in the final invoice: "Z faktury zaliczkowej".

#include "accounting/dDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/fFaktury.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"

#include <QMenu>
#include <QScopeGuard>
#include <algorithm>

namespace {

KvnCurrency Kwota(const TKvnSqlQuery& q, const char* pole) {
    const QVariant v = q.FieldValue(QString::fromLatin1(pole));
    return v.isNull() ? KvnCurrency() : KvnCurrency::FromDouble(RoundValue(v.toDouble(), 2));
}

} // namespace

void TfrmFaktury::BudujAkcjeZaliczek() {
    AkcZaliczki = new TKvnDBAction(ActionList(), QStringLiteral("Z faktury zaliczkowej"));
    AkcZaliczki->setObjectName(QStringLiteral("AkcZaliczki"));
    AkcZaliczki->SetActionStates(
        QStringLiteral("[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n!EDIT\n"
                       "!DRUKOWANIEPARAGONU\n!KOPIOWANIE\n[USER]\nEDIT\nDODEDIT\n"));
    AkcZaliczki->BeforeTransaction = [this](QObject*) {
        QString opis;
        FFra_zal = WyborZaliczki ? WyborZaliczki(opis) : WyborDokumentu(true, &opis);
        if (FFra_zal <= 0)
            throw EKvnAbort();
        FFry_zal_symbol = opis;
    };
    AkcZaliczki->InsideTransaction = [this](QObject*) { RozliczZaliczke(); };
    AkcZaliczki->AfterCommit = [this](QObject*) { OdswiezSzukanie(); };
    AkcZaliczki->setVisible(false);
    if (frmPopupMenu) {
        frmPopupMenu->addSeparator();
        frmPopupMenu->addAction(AkcZaliczki);
    }
}

std::vector<TfrmFaktury::TLiniaZaliczki> TfrmFaktury::NierozliczoneLinieZaliczki(int AZaliczka) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral(
        "SELECT Z.Lp, Z.Netto, Z.Vat, Z.Brutto, Z.SWW, Z.TypVat, Z.TypCeny, "
        "  (SELECT COUNT(*) FROM SpecyfikacjaFaktury R WHERE R.Fra_zal = Z.Dokument AND R.Lp_zal = Z.Lp) "
        "    AS ILE, "
        "  (SELECT SUM(R.Brutto) FROM SpecyfikacjaFaktury R WHERE R.Fra_zal = Z.Dokument AND R.Lp_zal = "
        "Z.Lp) "
        "    AS ROZLICZONO "
        "FROM SpecyfikacjaFaktury Z WHERE Z.Dokument = :d AND Z.Cennik = -1 ORDER BY Z.Lp")};
    q->Params = {AZaliczka};
    q->Open();
    std::vector<TLiniaZaliczki> wynik;
    for (; !q->Eof(); q->Next()) {
        TLiniaZaliczki l;
        l.Lp = q->FieldByName(QStringLiteral("LP")).AsInteger();
        l.Netto = Kwota(*q, "NETTO");
        l.Vat = Kwota(*q, "VAT");
        l.Brutto = Kwota(*q, "BRUTTO");
        l.SWW = q->FieldByName(QStringLiteral("SWW")).AsString();
        l.TypVat = q->FieldByName(QStringLiteral("TYPVAT")).AsString();
        l.TypCeny = q->FieldByName(QStringLiteral("TYPCENY")).AsString();
        // The settling lines are negative: the line is done once their gross covers its own.
        const bool odwolania = q->FieldByName(QStringLiteral("ILE")).AsInteger() > 0;
        const double rozliczono = std::abs(q->FieldValue(QStringLiteral("ROZLICZONO")).toDouble());
        if (!odwolania || l.Brutto.ToDouble() - 0.0001 > rozliczono)
            wynik.push_back(l);
    }
    return wynik;
}

void TfrmFaktury::RozliczZaliczke() {
    const std::vector<TLiniaZaliczki> linie = NierozliczoneLinieZaliczki(FFra_zal);
    if (linie.empty())
        return;
    TdmSprzedazZakupy& dm = *dmSprzedazZakupy();
    dm.ZmianyWartosci = dm.ZmianyVat = dm.ImportSpecyfikacji = true;
    const auto koniec =
        qScopeGuard([&dm] { dm.ZmianyWartosci = dm.ZmianyVat = dm.ImportSpecyfikacji = false; });
    const KvnDataSet& h = *dmDokumentyKsiegowe()->DokumentyKsiegowe();
    const auto pozostalo = [&h](const char* pole) {
        return h.FieldByName(QString::fromLatin1(pole)).AsCurrency();
    };
    for (const TLiniaZaliczki& l : linie) {
        if (pozostalo("NETTO") <= KvnCurrency() && pozostalo("VAT") <= KvnCurrency() &&
            pozostalo("RAZEM") <= KvnCurrency())
            break;
        DodajRozliczenieZaliczki(l);
    }
    DekretacjaDokumentu();
}

void TfrmFaktury::DodajRozliczenieZaliczki(const TLiniaZaliczki& ALinia) {
    TdmSprzedazZakupy& dm = *dmSprzedazZakupy();
    TKvnClientDataSet& s = *dm.SpecyfikacjaFaktury();
    const KvnDataSet& h = *dmDokumentyKsiegowe()->DokumentyKsiegowe();
    dm.NowaPozSpecyfikacji(0, true);
    s.SetAutoCalcFields(true);
    const auto ustaw = [&s](const char* pole, const QVariant& v) {
        s.FieldByName(QString::fromLatin1(pole)).SetAsVariant(v);
    };
    ustaw("CENNIK", -1);
    ustaw("FRA_ZAL", FFra_zal);
    ustaw("LP_ZAL", ALinia.Lp);
    ustaw("OPIS", QStringLiteral("Przedpłata z f-ry ") + FFry_zal_symbol + QStringLiteral(" poz. ") +
                      QString::number(ALinia.Lp));
    ustaw("SWW", ALinia.SWW);
    ustaw("TYPVAT", ALinia.TypVat);
    ustaw("TYPCENY", ALinia.TypCeny);

    // What earlier settlements (negative) have already taken off this advance line.
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT SUM(Netto) AS NETTO, SUM(Vat) AS VAT, SUM(Brutto) AS BRUTTO FROM "
                             "SpecyfikacjaFaktury WHERE Fra_zal = :d AND Lp_zal = :lp")};
    q->Params = {FFra_zal, ALinia.Lp};
    q->Open();
    const auto odlicz = [&](KvnCurrency AZaliczka, const char* pole, const char* naglowek) {
        const KvnCurrency reszta = AZaliczka + Kwota(*q, pole);
        const KvnCurrency naFakturze = h.FieldByName(QString::fromLatin1(naglowek)).AsCurrency();
        return KvnCurrency::FromDouble(RoundValue(std::min(reszta, naFakturze).ToDouble(), 2));
    };
    const KvnCurrency netto = odlicz(ALinia.Netto, "NETTO", "NETTO");
    const KvnCurrency vat = odlicz(ALinia.Vat, "VAT", "VAT");
    const KvnCurrency brutto = odlicz(ALinia.Brutto, "BRUTTO", "RAZEM");
    q->Close();
    s.FieldByName(QStringLiteral("NETTO")).SetAsCurrency(-netto);
    s.FieldByName(QStringLiteral("VAT")).SetAsCurrency(-vat);
    s.FieldByName(QStringLiteral("BRUTTO")).SetAsCurrency(-brutto);
    dm.SpecyfikacjaFakturyZapisz();
}
