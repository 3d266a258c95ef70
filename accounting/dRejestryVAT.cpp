#include "accounting/dRejestryVAT.h"
#include "accounting/PolaZbioru.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

namespace {

using ksiegi::UstawKwote;

const QString kIndeksPracy = QStringLiteral("VATRok;VATMiesiac;DlaUrzedu;VatTyp;TypVat");
const QString kIndeksRozliczenia = QStringLiteral("VATRok;VATMiesiac;DlaUrzedu;WierszVat7;VatTyp;TypVat");

// The settlements whose whole VAT goes to costs.
bool CalyVatWKoszty(const QString& rozliczenie) {
    return rozliczenie == u"B" || rozliczenie == u"N" || rozliczenie == u"Z";
}

} // namespace

TdmRejestryVAT::TdmRejestryVAT(TdmDokumentyKsiegowe* dmDokumentyKsiegowe)
    : QObject(dmDokumentyKsiegowe), FdmDokumentyKsiegowe(dmDokumentyKsiegowe) {
    FPodmiot = dmDokumentyKsiegowe ? dmDokumentyKsiegowe->Podmiot() : 0;
    FRejestryVAT = NowyZbiorRejestru(this, QStringLiteral("RejestryVAT"), FprvRejestryVAT);
    FPozycjeRejestruVAT =
        NowyZbiorRejestru(this, QStringLiteral("PozycjeRejestruVAT"), FprvPozycjeRejestruVAT);
    UtworzWykazyVat();
}

void TdmRejestryVAT::OtworzPozycje(int ARejestr) {
    TKvnClientDataSet& p = *FPozycjeRejestruVAT;
    p.Close();
    p.QuickExecSQL({QStringLiteral("SELECT * FROM PozycjeRejestruVAT WHERE rejestr = :r ORDER BY lp")},
                   {ARejestr});
    // The last line's number and VAT period, read in line order before the working index.
    FOstatnieLp = 0;
    FRokVat = FMiesiacVat = 0;
    for (p.First(); !p.Eof(); p.Next()) {
        if (FOstatnieLp == 0 || Liczba(p, "LP") > FOstatnieLp) {
            FOstatnieLp = Liczba(p, "LP");
            FRokVat = Liczba(p, "VATROK");
            FMiesiacVat = Liczba(p, "VATMIESIAC");
        }
    }
    p.SetIndexFieldNames(kIndeksPracy);
}

void TdmRejestryVAT::RejestryVatOtworz(int ADokument, int AWersja, int ARok, int AMiesiac,
                                       const QDateTime& AData_rej, bool AZapiszNowy) {
    TKvnClientDataSet& r = *FRejestryVAT;
    // The batch comes in its documents' order: the next register is tried first.
    const auto nastepny = [&r, ADokument] {
        if (!MaWiersz(r))
            return false;
        if (Liczba(r, "DOKUMENT") == ADokument)
            return true;
        r.Next();
        return !r.Eof() && Liczba(r, "DOKUMENT") == ADokument;
    };
    const bool zPartii = FPartia && AWersja == 0 && r.Active() && r.ChangeCount() == 0 &&
                         (nastepny() || r.Locate(QStringLiteral("DOKUMENT"), ADokument));
    if (!zPartii) {
        // A document the batch did not read ends the batch.
        FPartia = false;
        r.Close();
        r.QuickExecSQL({QStringLiteral("SELECT * FROM RejestryVAT WHERE dokument = :d AND wersja = :w")},
                       {ADokument, AWersja});
    }
    if (r.Eof()) {
        r.Append();
        r.FieldByName(QStringLiteral("KLUCZ"))
            .SetAsInteger(TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_DOKUMENTYKSIEGOWE")));
        r.FieldByName(QStringLiteral("DOKUMENT")).SetAsInteger(ADokument);
        r.FieldByName(QStringLiteral("WERSJA")).SetAsInteger(AWersja);
        r.FieldByName(QStringLiteral("ROK")).SetAsInteger(ARok);
        r.FieldByName(QStringLiteral("MIESIAC")).SetAsInteger(AMiesiac);
        if (AData_rej.isValid())
            r.FieldByName(QStringLiteral("DATA_REJ")).SetValue(AData_rej);
        if (AZapiszNowy)
            WTransakcji(this, [&r] {
                r.Post();
                r.ApplyUpdates(0);
            });
    }
    OtworzPozycje(Liczba(r, "KLUCZ"));
}

void TdmRejestryVAT::RejestryVatOtworz(int AKlucz) {
    TKvnClientDataSet& r = *FRejestryVAT;
    r.Close();
    r.QuickExecSQL({QStringLiteral("SELECT * FROM RejestryVAT WHERE klucz = :k")}, {AKlucz});
    OtworzPozycje(AKlucz);
}

int TdmRejestryVAT::KorektaRejestru(int ADokument, int ARok, int AMiesiac, const QDateTime& AData_rej) {
    int klucz = 0;
    WTransakcji(this, [&] {
        auto query = NewQuery();
        query->SQL = {QStringLiteral("SELECT FIRST 1 klucz, wersja, dzialanie FROM RejestryVAT"),
                      QStringLiteral("WHERE dokument = :d ORDER BY wersja DESC")};
        query->Params = {ADokument};
        query->Open();
        const bool jest = !query->Eof();
        const int poprzedni = jest ? query->Fields(0).AsInteger() : 0;
        const int wersja = jest ? query->Fields(1).AsInteger() + 1 : 1;
        const int dzialanie = jest && query->Fields(2).AsInteger() != 0 ? 0 : 1;
        RejestryVatOtworz(ADokument, wersja, ARok, AMiesiac, AData_rej, false);
        TKvnClientDataSet& r = *FRejestryVAT;
        DoEdycji(r);
        r.FieldByName(QStringLiteral("ORYGKLUCZ")).SetAsInteger(poprzedni);
        r.FieldByName(QStringLiteral("DZIALANIE")).SetAsInteger(dzialanie);
        r.Post();
        r.ApplyUpdates(0);
        klucz = Liczba(r, "KLUCZ");

        // The previous version's lines, reversed, in their order.
        TKvnClientDataSet& p = *FPozycjeRejestruVAT;
        query->Close();
        query->SQL = {QStringLiteral("SELECT * FROM PozycjeRejestruVAT WHERE rejestr = :r ORDER BY lp")};
        query->Params = {poprzedni};
        query->Open();
        int lp = 0;
        for (; !query->Eof(); query->Next()) {
            p.Append();
            p.FieldByName(QStringLiteral("REJESTR")).SetAsInteger(klucz);
            p.FieldByName(QStringLiteral("LP")).SetAsInteger(++lp);
            p.FieldByName(QStringLiteral("LPORYGINALU"))
                .SetAsInteger(query->FieldByName(QStringLiteral("LP")).AsInteger());
            p.FieldByName(QStringLiteral("VATROK")).SetAsInteger(ARok);
            p.FieldByName(QStringLiteral("VATMIESIAC")).SetAsInteger(AMiesiac);
            p.FieldByName(QStringLiteral("ROKVAT"))
                .SetAsInteger(query->FieldByName(QStringLiteral("ROKVAT")).AsInteger());
            for (const char* tekst : {"TYPVAT", "VATTYP", "DLAURZEDU", "WIERSZVAT7"})
                p.FieldByName(QString::fromLatin1(tekst)).SetAsString(Tekst(*query, tekst));
            for (const char* kwota : {"NETTO", "VAT", "BRUTTO", "VAT_KOSZTY"})
                UstawKwote(p, kwota, -AsCurrency(query->FieldByName(QString::fromLatin1(kwota))));
            p.Post();
        }
        if (p.ChangeCount() > 0)
            p.ApplyUpdates(0);
        OtworzPozycje(klucz);
    });
    return klucz;
}

void TdmRejestryVAT::AktualizujDate(const QDateTime& AData_rej) {
    TKvnClientDataSet& r = *FRejestryVAT;
    if (!MaWiersz(r) || Data(r, "DATA_REJ") == AData_rej)
        return;
    DoEdycji(r);
    r.FieldByName(QStringLiteral("DATA_REJ")).SetValue(AData_rej);
    WTransakcji(this, [&r] {
        r.Post();
        r.ApplyUpdates(0);
    });
}

void TdmRejestryVAT::UsunPozycjeRejestru() {
    TKvnClientDataSet& p = *FPozycjeRejestruVAT;
    if (!p.Active())
        return;
    p.First();
    while (!p.Eof())
        p.Delete();
    if (p.ChangeCount() > 0)
        WTransakcji(this, [&p] { p.ApplyUpdates(0); });
}

void TdmRejestryVAT::UstawKosztyVat(KvnDataSet& p, const QString& ARozliczenie, KvnCurrency AProcVatKoszty,
                                    KvnCurrency AVatKoszty, KvnCurrency pVat) {
    if (CalyVatWKoszty(ARozliczenie))
        UstawKwote(p, "VAT_KOSZTY", KwotaPola(p, "VAT"));
    else if (ARozliczenie != u"P")
        UstawKwote(p, "VAT_KOSZTY", {});
    else if (AVatKoszty != KvnCurrency())
        UstawKwote(p, "VAT_KOSZTY", (KwotaPola(p, "VAT_KOSZTY") + AVatKoszty).Rounded());
    else
        UstawKwote(p, "VAT_KOSZTY",
                   (KwotaPola(p, "VAT_KOSZTY") + pVat.MulDiv(AProcVatKoszty.Units(), 100 * 10000)).Rounded());
}

void TdmRejestryVAT::DoRejestruVAT(int ARok, int AMiesiac, int ARokStawki, const QString& AStawka,
                                   const QString& ARozliczenie, const QString& ADlaUrzedu,
                                   const QString& AWierszVat7, KvnCurrency pNetto, KvnCurrency pVat,
                                   KvnCurrency pBrutto, KvnCurrency AProcVatKoszty, KvnCurrency AVatKoszty) {
    if (pNetto == KvnCurrency() && pVat == KvnCurrency() && pBrutto == KvnCurrency())
        return;
    TKvnClientDataSet& p = *FPozycjeRejestruVAT;
    if (p.Locate(QStringLiteral("VATROK;VATMIESIAC;ROKVAT;TYPVAT;VATTYP;DLAURZEDU;WIERSZVAT7"),
                 QVariantList{ARok, AMiesiac, ARokStawki, AStawka, ARozliczenie, ADlaUrzedu, AWierszVat7})) {
        p.Edit();
    } else {
        p.Append();
        p.FieldByName(QStringLiteral("REJESTR")).SetAsInteger(Liczba(*FRejestryVAT, "KLUCZ"));
        p.FieldByName(QStringLiteral("LP")).SetAsInteger(++FOstatnieLp);
        p.FieldByName(QStringLiteral("VATROK")).SetAsInteger(ARok);
        p.FieldByName(QStringLiteral("VATMIESIAC")).SetAsInteger(AMiesiac);
        p.FieldByName(QStringLiteral("ROKVAT")).SetAsInteger(ARokStawki);
        p.FieldByName(QStringLiteral("TYPVAT")).SetAsString(AStawka);
        p.FieldByName(QStringLiteral("VATTYP")).SetAsString(ARozliczenie);
        p.FieldByName(QStringLiteral("DLAURZEDU")).SetAsString(ADlaUrzedu);
        p.FieldByName(QStringLiteral("WIERSZVAT7")).SetAsString(AWierszVat7);
        FRokVat = ARok;
        FMiesiacVat = AMiesiac;
    }
    UstawKwote(p, "NETTO", (KwotaPola(p, "NETTO") + pNetto).Rounded());
    UstawKwote(p, "VAT", (KwotaPola(p, "VAT") + pVat).Rounded());
    UstawKwote(p, "BRUTTO", (KwotaPola(p, "BRUTTO") + pBrutto).Rounded());
    UstawKosztyVat(p, ARozliczenie, AProcVatKoszty, AVatKoszty, pVat);
    p.Post();
    if (KwotaPola(p, "NETTO") == KvnCurrency() && KwotaPola(p, "VAT") == KvnCurrency() &&
        KwotaPola(p, "BRUTTO") == KvnCurrency())
        p.Delete();
}

void TdmRejestryVAT::UzgodnijRozliczenie(const QString& ARozliczenie, bool AZawsze) {
    TKvnClientDataSet& p = *FPozycjeRejestruVAT;
    if (!p.Active())
        return;
    const KvnCurrency procent =
        FdmDokumentyKsiegowe
            ? FdmDokumentyKsiegowe->ProcentKosztowVat(FdmDokumentyKsiegowe->RokStawkiVatDokumentu())
            : KvnCurrency();
    // The lines change their settlement, which the working index orders by.
    p.SetIndexFieldNames(QString());
    for (p.First(); !p.Eof(); p.Next()) {
        if (!AZawsze && Tekst(p, "VATTYP") == ARozliczenie)
            continue;
        p.Edit();
        p.FieldByName(QStringLiteral("VATTYP")).SetAsString(ARozliczenie);
        if (CalyVatWKoszty(ARozliczenie))
            UstawKwote(p, "VAT_KOSZTY", KwotaPola(p, "VAT"));
        else if (ARozliczenie == u"P")
            UstawKwote(p, "VAT_KOSZTY", KwotaPola(p, "VAT").MulDiv(procent.Units(), 100 * 10000).Rounded());
        else
            UstawKwote(p, "VAT_KOSZTY", {});
        p.Post();
    }
    IndeksRozliczenia();
}

void TdmRejestryVAT::IndeksRozliczenia() {
    FPozycjeRejestruVAT->SetIndexFieldNames(kIndeksRozliczenia);
}

void TdmRejestryVAT::RejestryVatZapisz(int ARokVat, int AMiesiacVat, const QDateTime& AData_rej) {
    TKvnClientDataSet& r = *FRejestryVAT;
    TKvnClientDataSet& p = *FPozycjeRejestruVAT;
    if (!r.Active())
        return;
    WTransakcji(this, [&] {
        if (AData_rej.isValid() && MaWiersz(r) && Data(r, "DATA_REJ") != AData_rej) {
            DoEdycji(r);
            r.FieldByName(QStringLiteral("DATA_REJ")).SetValue(AData_rej);
        }
        if (Edytowany(r))
            r.Post();
        if (r.ChangeCount() > 0)
            r.ApplyUpdates(0);
        if (!p.Active())
            return;
        if (ARokVat > 0 && AMiesiacVat > 0 && (ARokVat != FRokVat || AMiesiacVat != FMiesiacVat)) {
            FRokVat = ARokVat;
            FMiesiacVat = AMiesiacVat;
            p.SetIndexFieldNames(QString());
            for (p.First(); !p.Eof(); p.Next()) {
                p.Edit();
                p.FieldByName(QStringLiteral("VATROK")).SetAsInteger(ARokVat);
                p.FieldByName(QStringLiteral("VATMIESIAC")).SetAsInteger(AMiesiacVat);
                p.Post();
            }
        }
        IndeksRozliczenia();
        if (p.ChangeCount() > 0) {
            p.ApplyUpdates(0);
            // New lines take their keys in the database: read them back for the next change.
            if (OdczytPoZapisie) {
                OtworzPozycje(Liczba(r, "KLUCZ"));
                IndeksRozliczenia();
            }
        }
    });
}

void TdmRejestryVAT::RejestryVatAnuluj() {
    TKvnClientDataSet& r = *FRejestryVAT;
    TKvnClientDataSet& p = *FPozycjeRejestruVAT;
    if (r.Active() && Edytowany(r)) {
        const bool nowy = r.State() == KvnDataSetState::Insert;
        r.Cancel();
        if (nowy) {
            RejestryVatWyczysc();
            return;
        }
    }
    if (p.Active()) {
        if (Edytowany(p))
            p.Cancel();
        p.CancelUpdates();
    }
}

void TdmRejestryVAT::RejestryVatUsun() {
    TKvnClientDataSet& r = *FRejestryVAT;
    if (!MaWiersz(r))
        return;
    WTransakcji(this, [&] {
        UsunPozycjeRejestru();
        r.Delete();
        r.ApplyUpdates(0);
    });
    RejestryVatWyczysc();
}

void TdmRejestryVAT::RejestryVatWyczysc() {
    for (TKvnClientDataSet* d : {FRejestryVAT, FPozycjeRejestruVAT}) {
        if (!d->Active())
            continue;
        if (Edytowany(*d))
            d->Cancel();
        if (d->ChangeCount() > 0)
            d->CancelUpdates();
        if (!(FPartia && d == FRejestryVAT))
            d->Close();
    }
    FOstatnieLp = FRokVat = FMiesiacVat = 0;
}

void TdmRejestryVAT::RejestryVatPartia(int ADefinicja, int ARok, int AMiesiac) {
    RejestryVatWyczysc();
    TKvnClientDataSet& r = *FRejestryVAT;
    r.Close();
    r.QuickExecSQL(
        {QStringLiteral("SELECT R.* FROM RejestryVAT R JOIN DokumentyKsiegowe D ON D.Klucz = "
                        "R.Dokument"),
         QStringLiteral("WHERE D.Definicja = :d AND D.Rok = :r AND D.Miesiac = :m AND R.Wersja = 0"),
         QStringLiteral("ORDER BY D.Nr_dokum, D.Klucz")},
        {ADefinicja, ARok, AMiesiac});
    FPartia = true;
}

void TdmRejestryVAT::RejestryVatPartiaKoniec() {
    FPartia = false;
    RejestryVatWyczysc();
}
