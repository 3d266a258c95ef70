#include "accounting/dDokumentyKsiegowe.h"

#include "accounting/dRejestryVAT.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/program/KvnParamList.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnFormatSettings.h"

// The VAT amounts of a document: per rate in its DANE, as header totals and as lines of its VAT
// register.

namespace {

const QStringList kKluczeKlasyfikacji = {QStringLiteral("KlasGTU"), QStringLiteral("KlasJPK"),
                                         QStringLiteral("KlasExport"), QStringLiteral("TypDokum"),
                                         QStringLiteral("KorPdstOpod")};

QString TekstKwoty(KvnCurrency kwota) {
    return kwota.Rounded().ToString(KvnFormatSettings::Current().DecimalSeparator());
}

} // namespace

int TdmDokumentyKsiegowe::RokStawkiVatDokumentu() const {
    const TKvnClientDataSet& h = *FDokumentyKsiegowe;
    if (const int rok = Liczba(&h, QStringLiteral("ROKVAT")); rok != 0)
        return rok;
    if (const int rok = Liczba(&h, QStringLiteral("VATROK")); rok != 0)
        return rok;
    return FRok;
}

KvnCurrency TdmDokumentyKsiegowe::ProcentKosztowVat(int ARok) {
    if (MaWiersz(*FDokumentyKsiegowe)) {
        const KvnCurrency wlasny =
            FDokumentyKsiegowe->FieldByName(QStringLiteral("VATKOSZTOWY")).AsCurrency();
        if (wlasny > KvnCurrency())
            return wlasny;
    }
    if (ARok == FRok && FRoczneDaneFinansowe)
        return KvnCurrency::FromDouble(FRoczneDaneFinansowe->ProcentKosztow());
    if (objFinanse)
        return KvnCurrency::FromDouble(objFinanse->DaneRoczne(FPodmiot, ARok).ProcentKosztow());
    // Without a finance context the other year's data are read for this question alone.
    return KvnCurrency::FromDouble(TRoczneDaneFinansowe(FPodmiot, ARok).ProcentKosztow());
}

void TdmDokumentyKsiegowe::DoNaglowkaVAT(KvnCurrency pNetto, KvnCurrency pVat, KvnCurrency pBrutto,
                                         KvnCurrency pWlt, KvnCurrency pWltPLN) {
    TKvnClientDataSet& h = *FDokumentyKsiegowe;
    const bool obliczane = h.AutoCalcFields();
    h.SetAutoCalcFields(false);
    try {
        DoEdycji(h);
        const auto dodaj = [&h](const char* nazwa, KvnCurrency kwota) {
            KvnField& f = h.FieldByName(QString::fromLatin1(nazwa));
            f.SetAsCurrency((f.AsCurrency() + kwota).Rounded());
        };
        dodaj("NETTO", pNetto);
        dodaj("VAT", pVat);
        dodaj("RAZEM", pBrutto);
        dodaj("WLT_RAZEM", pWlt);
        dodaj("WLT_PLN", pWltPLN);
    } catch (...) {
        h.SetAutoCalcFields(obliczane);
        throw;
    }
    h.SetAutoCalcFields(obliczane);
}

void TdmDokumentyKsiegowe::DoRozliczeniaVAT(int ARokStawki, const QString& AStawka,
                                            const QString& ARozliczenie, QString ADlaUrzedu,
                                            const QString& AWierszVat7, KvnCurrency pNetto, KvnCurrency pVat,
                                            KvnCurrency pBrutto, KvnCurrency AVatKoszty) {
    pNetto = pNetto.Rounded();
    pVat = pVat.Rounded();
    pBrutto = pBrutto.Rounded();
    AVatKoszty = AVatKoszty.Rounded();
    TKvnClientDataSet& h = *FDokumentyKsiegowe;
    DoEdycji(h);
    KvnField& pole = h.FieldByName(QStringLiteral("DANE"));
    TKvnParamList dane(pole.AsString());
    const QString netto = QStringLiteral("Netto");
    const QString vat = QStringLiteral("Vat");
    const KvnCurrency nowyNetto = (ReadAsCurrency(dane, netto, AStawka) + pNetto).Rounded();
    const KvnCurrency nowyVat = (ReadAsCurrency(dane, vat, AStawka) + pVat).Rounded();
    dane.WriteAsString(netto, AStawka, TekstKwoty(nowyNetto));
    dane.WriteAsString(vat, AStawka, TekstKwoty(nowyVat));
    // The gross of a rate is its net and VAT, whatever gross the caller carried.
    dane.WriteAsString(QStringLiteral("Brutto"), AStawka, TekstKwoty(nowyNetto + nowyVat));
    pole.SetAsString(dane.WriteToStrings().join(QStringLiteral("\r\n")));
    if (ADlaUrzedu.isEmpty())
        ADlaUrzedu = FOpisDefDokksiegowego && FOpisDefDokksiegowego->DotyczySprzedazy()
                         ? QStringLiteral("FP")
                         : QStringLiteral("ZP");
    FdmRejestryVAT->DoRejestruVAT(Liczba(h, "VATROK"), Liczba(h, "VATMIESIAC"), ARokStawki, AStawka,
                                  ARozliczenie, ADlaUrzedu, AWierszVat7, pNetto, pVat, pBrutto,
                                  ProcentKosztowVat(ARokStawki), AVatKoszty);
}

void TdmDokumentyKsiegowe::WyczyscDaneVAT() {
    TKvnClientDataSet& h = *FDokumentyKsiegowe;
    DoEdycji(h);
    KvnField& pole = h.FieldByName(QStringLiteral("DANE"));
    TKvnParamList dane(pole.AsString());
    const TKvnParamList kopia(pole.AsString());
    // Section Vat of the rates is section VAT of the classification: the classification goes
    // back in.
    for (const char* sekcja : {"Netto", "Vat", "Brutto"})
        dane.DelSection(QString::fromLatin1(sekcja));
    for (const QString& klucz : kKluczeKlasyfikacji)
        if (kopia.IsKey(QStringLiteral("VAT"), klucz))
            dane.WriteAsString(QStringLiteral("VAT"), klucz,
                               kopia.ReadAsString(QStringLiteral("VAT"), klucz));
    pole.SetAsString(dane.WriteToStrings().join(QStringLiteral("\r\n")));
}
