#include "sickleave/bindings/zus_2020_typy_xbind.h"
#include "sickleave/bindings/zus_xbind.h"
#include "sickleave/zus_2020.h"
#include "testsupport/SourceTree.h"
#include "testsupport/xml/XsdCheck.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

// The generated bindings of the e-ZLA service: the older one (zus) and the types of the
// operations the client does not call (zus_2020::Typy), both from the published description.
// Each registers its elements, writes documents valid against the description where it has them,
// and reads back what it wrote.
namespace {

const QString kKanal = QStringLiteral("http://zus.pl/b2b/zus/channel/gabinetowe");

QString Opis() {
    return KvnSourceTree::Path(QStringLiteral("sickleave/bindings/zus/zus.wsdl"));
}

XmlDocument PrzezDrut(const XmlDocument& dokument, QByteArray& tekst) {
    tekst = dokument.ToUtf8();
    return XmlDocument::Parse(tekst);
}

const char* const kAsystenta[] = {"pobierzDaneAsystentow", "usunUprawnienieAsystentaDoMiejsca",
                                  "przywrocUprawnienieAsystentaDoMiejsca",
                                  "pobierzUprawnieniaAsystentaDoMiejsc", "pobierzListeLekarzyAsystenta"};

bool Asystenta(const QString& operacja) {
    for (const char* a : kAsystenta)
        if (operacja == QLatin1String(a))
            return true;
    return false;
}

} // namespace

TEST(ZusTypy, TheUncalledOperationsAreRegisteredAndTheCalledOnesLeftToTheClient) {
    int niewywolywane = 0;
    for (const zus_2020::OperacjaUslugi& o : zus_2020::OperacjeNiewywolywane()) {
        ++niewywolywane;
        const QString zadanie = QString::fromLatin1(o.zadanie);
        const QString odpowiedz = QString::fromLatin1(o.odpowiedz);
        EXPECT_NE(zus_2020::Typy::TypeOfElement(zadanie, kKanal), nullptr) << o.operacja;
        EXPECT_NE(zus_2020::Typy::TypeOfElement(odpowiedz, kKanal), nullptr) << o.operacja;
        // The older binding has all but the assistants' operations.
        EXPECT_EQ(zus::TypeOfElement(zadanie, kKanal) != nullptr, !Asystenta(zadanie)) << o.operacja;
    }
    EXPECT_EQ(niewywolywane, 22);
    EXPECT_EQ(zus_2020::Typy::Elements().size(), 44u);
    // The client's own operations are bound in zus_2020.h; the older binding has them too.
    for (const char* wolane : {"zalogujPodpisem", "wyslijDokumenty", "pobierzSeriaNumerZla", "usunSesje"}) {
        EXPECT_EQ(zus_2020::Typy::TypeOfElement(QString::fromLatin1(wolane), kKanal), nullptr) << wolane;
        EXPECT_NE(zus::TypeOfElement(QString::fromLatin1(wolane), kKanal), nullptr) << wolane;
    }
    // 39 operations of the description and pobierzSeriaNumerZla.
    EXPECT_EQ(zus::Elements().size(), 80u);
    // Two bindings of one service side by side: tables of their own, the newer fields only in the
    // newer one.
    EXPECT_NE(&zus::docTypeRef_Platnik::Description(), &zus_2020::Typy::docTypeRef_Platnik::Description());
    EXPECT_EQ(zus::docTypeRef_Platnik::Description().Find("MaProfilPue"), nullptr);
    EXPECT_NE(zus_2020::Typy::docTypeRef_Platnik::Description().Find("MaProfilPue"), nullptr);
    EXPECT_EQ(zus::docTypeRef_ZaswiadczenieLekarskie::Description().Find("ImieAsystenta"), nullptr);
    EXPECT_NE(zus_2020::Typy::docTypeRef_ZaswiadczenieLekarskie::Description().Find("ImieAsystenta"),
              nullptr);
}

TEST(ZusTypy, AListingRequestOfTheOlderBindingIsValidAndReadsBackAsWritten) {
    XmlDocument dokument;
    auto zadanie = zus::pobierzStatusyDrukowZla::Get(dokument);
    zadanie.Set_IdSesji(QStringLiteral("S1"));
    zadanie.Get_Stronicowanie().Set_RekordyOd(qint64{0});
    zadanie.Get_Stronicowanie().Set_LiczbaRekordow(50);
    auto sortowanie = zadanie.Get_Sortowanie().Get_WarunekSortowania().Add();
    sortowanie.Set_Kolumna(zus::ToXml(zus::DrukZlaKolumnyEnumeracja::SeriaNumer));
    sortowanie.Set_Kierunek(zus::ToXml(zus::SortowanieEnumeracja::DESC));
    auto filtr = zadanie.Get_Filtrowanie();
    for (const char* wartosc : {"ZY", "ZZ"}) {
        auto warunek = filtr.Get_WarunekFiltrowania().Add();
        warunek.Set_Kolumna(QStringLiteral("SeriaNumer"));
        warunek.Set_Operator(zus::ToXml(zus::OperatorEnum::startsWith));
        warunek.Set_Wartosc(QString::fromLatin1(wartosc));
    }
    filtr.Set_LogiczneZlaczenieWarunkow(zus::ToXml(zus::OperatorAndOrEnum::OR));
    zadanie.Set_NipPlacowki(QStringLiteral("7251801126"));

    QByteArray tekst;
    const XmlDocument odebrany = PrzezDrut(dokument, tekst);
    EXPECT_EQ(XsdCheck::ErrorsByWsdl(Opis(), tekst).join(u'\n').toStdString(), "") << tekst.toStdString();
    // The body element in the channel's namespace, its content unqualified.
    const auto z = zus::pobierzStatusyDrukowZla::Bind(odebrany.Root());
    EXPECT_TRUE(z.Get_Stronicowanie().Node().NamespaceUri().isEmpty());
    EXPECT_EQ(z.Get_IdSesji(), u"S1");
    EXPECT_EQ(z.Get_Stronicowanie().Get_LiczbaRekordow(), 50);
    EXPECT_EQ(z.Get_Sortowanie().Get_WarunekSortowania().Get_Item(0).Get_Kierunek(), u"DESC");
    ASSERT_EQ(z.Get_Filtrowanie().Get_WarunekFiltrowania().Count(), 2);
    EXPECT_EQ(z.Get_Filtrowanie().Get_WarunekFiltrowania().Get_Item(1).Get_Wartosc(), u"ZZ");
    zus::OperatorAndOrEnum lub = zus::OperatorAndOrEnum::AND;
    ASSERT_TRUE(zus::FromXml(z.Get_Filtrowanie().Get_LogiczneZlaczenieWarunkow(), lub));
    EXPECT_EQ(lub, zus::OperatorAndOrEnum::OR);
    EXPECT_EQ(z.Get_NipPlacowki(), u"7251801126");
    // The digits of the kinship codes are enumerators of their own.
    EXPECT_EQ(zus::ToXml(zus::KodyPokrewienstwaEnumeracja::_3), u"3");
}

TEST(ZusTypy, TheSeriesRequestCarriesItsContentInsideInAndOut) {
    XmlDocument dokument;
    auto zadanie = zus::pobierzSeriaNumerZla::Get(dokument);
    auto paczka = zadanie.Get_In().Get_KolekcjaPaczekDokumentowZla().Add();
    paczka.Get_Oryginal().Set_IdDokumentu(QStringLiteral("1001"));
    paczka.Get_Kopia().Set_IdDokumentu(QStringLiteral("1002"));
    zadanie.Get_In().Set_IdSesji(QStringLiteral("S2"));
    QByteArray tekst;
    const XmlDocument odebrany = PrzezDrut(dokument, tekst);
    EXPECT_TRUE(tekst.contains("<KolekcjaPaczekDokumentowZla><Oryginal><idDokumentu>1001"))
        << tekst.toStdString();
    const auto z = zus::pobierzSeriaNumerZla::Bind(odebrany.Root());
    EXPECT_EQ(z.Get_In().Node().LocalName(), u"in");
    EXPECT_TRUE(z.Get_In().Node().NamespaceUri().isEmpty());
    EXPECT_EQ(z.Get_In().Get_KolekcjaPaczekDokumentowZla().Get_Item(0).Get_Kopia().Get_IdDokumentu(),
              u"1002");
    EXPECT_EQ(z.Get_In().Get_IdSesji(), u"S2");
}

TEST(ZusTypy, TheNewerTypesReadTheirAddedFieldsAndTheAssistantsOperations) {
    // A request unchanged since the published description is valid against it.
    XmlDocument wniosek;
    auto w = zus_2020::Typy::walidujWniosek::Get(wniosek);
    w.Set_IdSesji(QStringLiteral("S3"));
    w.Set_DokumentXml(QStringLiteral("<FZLA><a>1 &lt; 2</a></FZLA>"));
    w.Set_TypDokumentu(zus_2020::Typy::ToXml(zus_2020::Typy::RodzajWnioskuEnumeracja::PR_4));
    QByteArray tekst;
    const XmlDocument odebranyWniosek = PrzezDrut(wniosek, tekst);
    EXPECT_EQ(XsdCheck::ErrorsByWsdl(Opis(), tekst).join(u'\n').toStdString(), "") << tekst.toStdString();
    EXPECT_EQ(zus_2020::Typy::walidujWniosek::Bind(odebranyWniosek.Root()).Get_DokumentXml(),
              u"<FZLA><a>1 &lt; 2</a></FZLA>");

    XmlDocument platnik;
    auto odpowiedz = zus_2020::Typy::pobierzDanePlatnikaResponse::Get(platnik);
    odpowiedz.Get_DanePlatnika().Set_Nazwa(QStringLiteral("Firma"));
    odpowiedz.Get_DanePlatnika().Set_MaProfilPue(true);
    odpowiedz.Get_Rezultat().Set_KodBledu(QStringLiteral("0"));
    odpowiedz.Get_Rezultat().Set_OpisBledu(QString());
    const XmlDocument odebranyPlatnik = PrzezDrut(platnik, tekst);
    const auto p = zus_2020::Typy::pobierzDanePlatnikaResponse::Bind(odebranyPlatnik.Root());
    EXPECT_TRUE(p.Get_DanePlatnika().Get_MaProfilPue());
    EXPECT_FALSE(p.Get_DanePlatnika().Has("PlatnikIstnieje"));
    EXPECT_EQ(p.Get_Rezultat().Get_KodBledu(), u"0");

    XmlDocument lekarze;
    auto l = zus_2020::Typy::pobierzListeLekarzyAsystentaResponse::Get(lekarze);
    l.Get_LekarzeAsystenta().Set_NPWZ(QStringLiteral("1234567"));
    l.Get_Rezultat().Set_KodBledu(QStringLiteral("0"));
    const XmlDocument odebraniLekarze = PrzezDrut(lekarze, tekst);
    EXPECT_EQ(zus_2020::Typy::pobierzListeLekarzyAsystentaResponse::Bind(odebraniLekarze.Root())
                  .Get_LekarzeAsystenta()
                  .Get_NPWZ(),
              u"1234567");
    // The older binding has no such element to read it with.
    EXPECT_EQ(zus::TypeOfElement(QStringLiteral("pobierzListeLekarzyAsystentaResponse"), kKanal), nullptr);
    EXPECT_THROW(zus::pobierzDanePlatnikaResponse::Bind(odebraniLekarze.Root()), EKvnError);
}
