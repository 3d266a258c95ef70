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

void TfrmFaktury::RozliczZaliczke() {
    const std::vector<TLiniaZaliczki> linie = TdmSprzedazZakupy::NierozliczoneLinieZaliczki(FFra_zal);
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
    const auto rozliczono = TdmSprzedazZakupy::RozliczonoZLiniiZaliczki(FFra_zal, ALinia.Lp);
    const auto odlicz = [&](KvnCurrency AZaliczka, KvnCurrency ARozliczono, const char* naglowek) {
        const KvnCurrency reszta = AZaliczka + ARozliczono;
        const KvnCurrency naFakturze = h.FieldByName(QString::fromLatin1(naglowek)).AsCurrency();
        return KvnCurrency::FromDouble(RoundValue(std::min(reszta, naFakturze).ToDouble(), 2));
    };
    const KvnCurrency netto = odlicz(ALinia.Netto, rozliczono.Netto, "NETTO");
    const KvnCurrency vat = odlicz(ALinia.Vat, rozliczono.Vat, "VAT");
    const KvnCurrency brutto = odlicz(ALinia.Brutto, rozliczono.Brutto, "RAZEM");
    s.FieldByName(QStringLiteral("NETTO")).SetAsCurrency(-netto);
    s.FieldByName(QStringLiteral("VAT")).SetAsCurrency(-vat);
    s.FieldByName(QStringLiteral("BRUTTO")).SetAsCurrency(-brutto);
    dm.SpecyfikacjaFakturyZapisz();
}
