#include "accounting/dDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/nfz/FakturaElektronicznaNFZ.h"
#include "invoicing/nfz/RachunekRefNFZ.h"
#include "platform/core/KvnError.h"
#include "signing/dXMLSecure.h"

#include <QSaveFile>

void TdmSprzedazZakupy::ZapiszFaktureDoXMLNFZ_2_2(const QString& NazwaPliku) {
    TRachunekRefNFZ rachunek(*this);
    TEksportFakturyNFZ::Zapisz(rachunek.Buduj(XMLDoc, false), NazwaPliku);
}

void TdmSprzedazZakupy::ZapiszFaktureDoXMLNFZKorekta_2_2(const QString& NazwaPliku) {
    TRachunekRefNFZ rachunek(*this);
    TEksportFakturyNFZ::Zapisz(rachunek.Buduj(XMLDoc, true), NazwaPliku);
}

namespace {

QString Faktura(TdmSprzedazZakupy& AModul, bool AKorekta, const QString& ANazwaPliku) {
    TFakturaElektronicznaNFZ faktura(AModul);
    const QString tekst = faktura.Buduj(AModul.XMLDoc, AKorekta);
    if (!ANazwaPliku.isEmpty())
        TEksportFakturyNFZ::Zapisz(tekst, ANazwaPliku);
    return tekst;
}

} // namespace

QString TdmSprzedazZakupy::ZapiszFaktureElektrDoXMLNFZ(const QString& NazwaPliku) {
    return Faktura(*this, false, NazwaPliku);
}

QString TdmSprzedazZakupy::ZapiszFaktureElektrDoXMLNFZKorekta(const QString& NazwaPliku) {
    return Faktura(*this, true, NazwaPliku);
}

QString TdmSprzedazZakupy::NazwaPlikuNFZ(TEksportNFZ ARodzaj, const QString& AOpisDokumentu) {
    QString opis = AOpisDokumentu.trimmed();
    opis.replace(u'/', u'_');
    return (ARodzaj == TEksportNFZ::Ref ? QStringLiteral("REF_") : QStringLiteral("FRA_")) + opis +
           QStringLiteral(".xml");
}

void TdmSprzedazZakupy::ZapiszDoPlikuNFZ(TEksportNFZ ARodzaj, const QString& APlik) {
    if (!dmDokumentyKsiegowe() || !dmDokumentyKsiegowe()->DokumentyKsiegowe()->Active())
        throw EKvnError(QStringLiteral("Brak bieżącego dokumentu do zapisania dla NFZ"));
    const TKvnClientDataSet& h = *dmDokumentyKsiegowe()->DokumentyKsiegowe();
    const int rok = Liczba(h, "ROK");
    const bool korekta = Liczba(h, "VATORYGKLUCZ") != 0;
    if (ARodzaj == TEksportNFZ::Ref) {
        if (rok < 2012)
            throw EKvnError(QStringLiteral(
                "Faktury z roku 2011 i wcześniejszych nie są w tej wersji systemu obsługiwane"));
        if (korekta)
            ZapiszFaktureDoXMLNFZKorekta_2_2(APlik);
        else
            ZapiszFaktureDoXMLNFZ_2_2(APlik);
        return;
    }
    if (rok < 2014)
        throw EKvnError(QStringLiteral("Faktury z roku 2013 i wcześniejszych nie są obsługiwane"));
    if (ARodzaj == TEksportNFZ::Fakt) {
        Faktura(*this, korekta, APlik);
        return;
    }
    const QByteArray tekst = Faktura(*this, korekta, {}).toUtf8();
    const bool xades = ARodzaj == TEksportNFZ::FaktXAdES;
    // XAdES is enveloping and the signer writes the file itself (through a temporary file); the
    // plain signature is stored exactly as the signer returned it, so the file holds the bytes
    // that were signed.
    if (!PodpiszXML(tekst, false, xades, xades, true, false, xades ? APlik : QString(), false, true))
        throw EKvnError(QStringLiteral("Podpis nie został złożony\n\r") + BladPodpisu);
    if (xades)
        return;
    QSaveFile plik(APlik);
    if (!plik.open(QIODevice::WriteOnly) || plik.write(PodpisanyXML) != PodpisanyXML.size() || !plik.commit())
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(APlik, plik.errorString()));
}
