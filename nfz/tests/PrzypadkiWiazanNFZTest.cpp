#include "nfz/register/dKomunikacjaNFZ.h"
#include "nfz/tests/WiazaniaNFZTestBed.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlBindingError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/QtPrinters.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

// The typed classes of the NFZ message bindings no program uses, message by message: which class
// each element gets by its parent, what each offers, and the shape the constructor's message is
// written in. Written against the generated classes, so that compiling proves their names.
namespace {

using WiazaniaNFZ::kCentrum;
using WiazaniaNFZ::kNfz;

using PrzypadkiWiazanNFZTest = WiazaniaNFZ::TestBed;

// The names of a type's items of one form, in their order.
std::vector<std::string_view> Nazwy(const XmlBoundType& type, bool atrybuty) {
    std::vector<std::string_view> nazwy;
    for (const XmlBoundItem& item : type.items) {
        if ((item.form == XmlBoundItem::Form::Attribute) == atrybuty) {
            nazwy.emplace_back(item.name);
        }
    }
    return nazwy;
}

using Nazwy_t = std::vector<std::string_view>;

// --- Services report 8.7.0 -------------------------------------------------------------------

namespace swx = swx_8_7_0;

// The entitlement's "dokument" and the items of "dod-dok" share a tag, not a type.
template <class T>
concept MaDateDo = requires(T t) {
    t.Get_Datado();
};
static_assert(!MaDateDo<swx::TXMLDecyzja> && MaDateDo<swx::TXMLOfdecyzja>,
              "the decision of a financing period has data-do, the entitlement's has not");
static_assert(std::is_same_v<decltype(std::declval<swx::TXMLDokument_nfz>().Get_Wersja()), quint32>);
static_assert(
    std::is_same_v<decltype(std::declval<swx::TXMLDokument>().Get_Dokumue()), swx::TXMLDokumueList>);
static_assert(std::is_same_v<decltype(std::declval<swx::TXMLInstytucja>().Get_Idinstcwu()), QString> &&
              std::is_same_v<decltype(std::declval<swx::TXMLOfinstytucja>().Get_Idinstcwu()), QString>);
static_assert(
    std::is_same_v<decltype(std::declval<swx::IXMLKomunikatSwiad_8_7_0>().Get_Wersja_nfz()), QString>);

TEST_F(PrzypadkiWiazanNFZTest, OneTagBindsTwoTypesByItsParent) {
    swx::IXMLKomunikatSwiad_8_7_0 root = TdmKomunikacjaNFZ::NewXMLSwiad_8_7_0(document);
    swx::TXMLDanezestawu dane = root.Get_Zestawswiadczen().Add().Get_Danezestawu();
    swx::TXMLUprawnienie uprawnienie = dane.Get_Pacjent().Get_Uprawnienie().Add();
    swx::TXMLDokument dokument = uprawnienie.Get_Dokument();
    swx::TXMLDoddok_nfz doddok = dane.Get_Swiadczenie()
                                     .Add()
                                     .Get_Daneswiadczenia()
                                     .Get_Pozycjarozl()
                                     .Add()
                                     .Get_Danepozrozl()
                                     .Get_Doddok();
    swx::TXMLDokument_nfz pozycja = doddok.Add();
    pozycja.Set_Wersja(4294967295U);
    pozycja.Set_Kodsystemu(QStringLiteral("s"));
    swx::TXMLZestawwykbadpoz_nfz zestaw = root.Get_Zestawwykbadpoz().Add();

    struct Case {
        const char* gdzie;
        XmlBoundNode wezel;
        const XmlBoundType& typ;
    };
    const Case cases[] = {
        {"dokument of an entitlement", dokument, swx::TXMLDokument::Description()},
        {"dokument item of dod-dok", doddok.Get_Dokument(0), swx::TXMLDokument_nfz::Description()},
        {"pacjent of dane-zestawu", dane.Get_Pacjent(), swx::TXMLPacjent::Description()},
        {"ident-pacj of dane-zestawu", dane.Get_Pacjent().Get_Identpacj(), swx::TXMLIdentpacj::Description()},
        {"pacjent of a set of examinations", zestaw.Get_Pacjent(), swx::TXMLPacjent_nfz::Description()},
        {"ident-pacj of a set of examinations", zestaw.Get_Pacjent().Get_Identpacj(),
         swx::TXMLIdentpacj_nfz::Description()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.wezel.Type(), &c.typ) << c.gdzie;
    }
    EXPECT_EQ(Nazwy(swx::TXMLDokument::Description(), false),
              (Nazwy_t{"karta", "decyzja", "dokum-ue", "dokum-inne-upraw", "karta-polaka"}));
    EXPECT_EQ(dokument.Get_Dokumue().Add().Get_Ekuz().Node().LocalName(), u"ekuz");
    EXPECT_EQ(Nazwy(swx::TXMLDokument_nfz::Description(), true),
              (Nazwy_t{"kod-systemu", "id-dokumentu", "wersja"}));
    EXPECT_EQ(doddok.Get_Dokument(0).Get_Wersja(), 4294967295U);
    // The entitlement's patient: no attributes, six children, two of them lists.
    EXPECT_EQ(Nazwy(swx::TXMLPacjent::Description(), true), Nazwy_t{});
    EXPECT_EQ(Nazwy(swx::TXMLPacjent::Description(), false),
              (Nazwy_t{"ident-pacj", "pacjent-stat", "dane-osob", "uprawnienie", "okres-fin-zest-swiadcz",
                       "upraw-dodatkowe"}));
    EXPECT_EQ(Nazwy(swx::TXMLPacjent_nfz::Description(), false),
              (Nazwy_t{"ident-pacj", "dane-osobowe-pacjenta", "adres-zam-pacj"}));
}

TEST_F(PrzypadkiWiazanNFZTest, OneTypeServesTwoParentsAndACollectionMakesItsItems) {
    swx::IXMLKomunikatSwiad_8_7_0 root = TdmKomunikacjaNFZ::NewXMLSwiad_8_7_0(document);
    swx::TXMLDaneswiadczenia dane =
        root.Get_Zestawswiadczen().Add().Get_Danezestawu().Get_Swiadczenie().Add().Get_Daneswiadczenia();
    // The single performing staff and the rescue's items are one type.
    swx::TXMLPersonelreal jeden = dane.Get_Personelreal();
    swx::TXMLRatownictwo ratownictwo = dane.Get_Ratownictwo();
    swx::TXMLPersonelreal pozycja = ratownictwo.Add();
    pozycja.Set_Typpers(2147483648U);
    pozycja.Set_Wartosc(QStringLiteral("w"));
    EXPECT_EQ(jeden.Type(), pozycja.Type());
    EXPECT_EQ(pozycja.Node().QualifiedName(), u"personel-real");
    EXPECT_EQ(ratownictwo.Count(), 1);
    EXPECT_EQ(ratownictwo.Get_Personelreal(0).Get_Typpers(), 2147483648U);
    // The rehabilitation's two assessments hold the one dysfunction type.
    swx::TXMLRehstac_nfz reh = root.Get_Zestawswiadczen()
                                   .Get_Item(0)
                                   .Get_Danezestawu()
                                   .Get_Hospitalizacja()
                                   .Get_Przyjecie()
                                   .Get_Rehstac();
    EXPECT_EQ(reh.Get_Ocenapb().Add().Type(), reh.Get_Ocenadzieci().Add().Type());
    // A set of examinations: its wyk-badanie, added through its list, is a collection itself.
    swx::TXMLWykbadanie_nfzList badania = root.Get_Zestawwykbadpoz().Add().Get_Wykbadanie();
    swx::TXMLWykbadanie_nfz badanie = badania.Add();
    badanie.Set_Krotnosc(3000000000U);
    badanie.Add().Set_Diagnozowaneschorzenie(QStringLiteral("J45"));
    badanie.Insert(0).Set_Diagnozowaneschorzenie(QStringLiteral("I10"));
    EXPECT_EQ(badania.Count(), 1);
    EXPECT_EQ(badania.Get_Item(0).Count(), 2);
    EXPECT_EQ(badania.Get_Item(0).Get_Diagschorz(0).Get_Diagnozowaneschorzenie(), u"I10");
    EXPECT_EQ(badania.Get_Item(0).Get_Diagschorz(1).Get_Diagnozowaneschorzenie(), u"J45");
    EXPECT_EQ(badania.Get_Item(0).Get_Krotnosc(), 3000000000U);
}

// One table over the member tables of both messages: the kind each attribute is read and
// written as, like-named attributes of different types apart.
TEST_F(PrzypadkiWiazanNFZTest, EachAttributeHasTheKindOfItsOwnType) {
    struct Case {
        const XmlBoundType& typ;
        const char* atrybut;
        XmlValueKind rodzaj;
    };
    const Case cases[] = {
        {swx::TXMLPacjentstat::Description(), "plec", XmlValueKind::Signed},
        {swx::TXMLDaneosobowepacjenta_nfz::Description(), "plec", XmlValueKind::Signed},
        {swx::TXMLKomunikatSwiad_8_7_0::Description(), "nr-gen", XmlValueKind::Unsigned},
        {swx::TXMLZestawswiadczen::Description(), "id-zest-swiad", XmlValueKind::Unsigned},
        {swx::TXMLZestawswiadczen::Description(), "nr-wersji", XmlValueKind::Unsigned},
        {swx::TXMLOkresfinzestswiadcz::Description(), "id-okresu", XmlValueKind::Unsigned},
        {swx::TXMLPersonelzlec::Description(), "typ-pers", XmlValueKind::Unsigned},
        {swx::TXMLPersonelreal::Description(), "typ-pers", XmlValueKind::Unsigned},
        {swx::TXMLDanepozrozl_nfz::Description(), "krotnosc", XmlValueKind::Text},
        {swx::TXMLProcedura::Description(), "krotnosc", XmlValueKind::Unsigned},
        {swx::TXMLWykbadanie_nfz::Description(), "krotnosc", XmlValueKind::Unsigned},
        {swx::TXMLPrzyjecie::Description(), "tryb", XmlValueKind::Signed},
        {swx::TXMLWypis::Description(), "tryb", XmlValueKind::Signed},
        {swx::TXMLDaneswiadczenia::Description(), "tryb", XmlValueKind::Unsigned},
        {swx::TXMLDanezestawu::Description(), "swiadcz-ratuj-zycie", XmlValueKind::Text},
        {swx::TXMLPacjentstat::Description(), "data-urodz", XmlValueKind::Text},
        {swx::TXMLInstytucja::Description(), "nfz:id-inst-cwu", XmlValueKind::Text},
        {swx::TXMLOfinstytucja::Description(), "id-inst-cwu", XmlValueKind::Text},
        {swx::TXMLCertyfikat::Description(), "nfz:numer-cert", XmlValueKind::Text},
        {swx::TXMLOfcertyfikat::Description(), "numer-cert", XmlValueKind::Text},
        {swx::TXMLOfdecyzja::Description(), "data-do", XmlValueKind::Text},
        {swz_8_7_0::TXMLPotwzestswiad_8_7_0::Description(), "id-zest-swiad", XmlValueKind::Text},
        {swz_8_7_0::TXMLPotwzestswiad_8_7_0::Description(), "nfz:stat-imp-d-med", XmlValueKind::Unsigned},
        {swz_8_7_0::TXMLPotwpozycjirozl_8_7_0::Description(), "stat-wer-d-med", XmlValueKind::Signed},
        {swz_8_7_0::TXMLPotwdanychzestwykbadpoz_nfz_8_7_0::Description(), "stat-imp", XmlValueKind::Unsigned},
    };
    for (const Case& c : cases) {
        const XmlBoundItem* item = c.typ.Find(c.atrybut);
        ASSERT_NE(item, nullptr) << c.typ.name << " " << c.atrybut;
        EXPECT_EQ(item->form, XmlBoundItem::Form::Attribute) << c.typ.name << " " << c.atrybut;
        EXPECT_EQ(item->kind, c.rodzaj) << c.typ.name << " " << c.atrybut;
    }
    // The prefixes stand only where the message has them.
    const std::pair<const XmlBoundType&, const char*> nieMa[] = {
        {swx::TXMLInstytucja::Description(), "id-inst-cwu"},
        {swx::TXMLOfinstytucja::Description(), "nfz:id-inst-cwu"},
        {swx::TXMLCertyfikat::Description(), "numer-cert"},
        {swx::TXMLOfcertyfikat::Description(), "nfz:numer-cert"},
        {swx::TXMLDecyzja::Description(), "data-do"},
    };
    for (const auto& [typ, atrybut] : nieMa) {
        EXPECT_EQ(typ.Find(atrybut), nullptr) << typ.name << " " << atrybut;
    }
}

TEST_F(PrzypadkiWiazanNFZTest, ListsStandInDeclarationOrderAndTheCorrectionPositionHasNoAccessor) {
    EXPECT_EQ(Nazwy(swx::TXMLKomunikatSwiad_8_7_0::Description(), false),
              (Nazwy_t{"swiadczeniodawca", "zestaw-swiadczen", "nfz:zestaw-wyk-bad-poz"}));
    EXPECT_EQ(
        Nazwy(swx::TXMLDaneswiadczenia::Description(), false),
        (Nazwy_t{"z-listy-oczek", "przepustka", "kom-org", "personel-real", "autoryzacja", "przyczyna",
                 "transport", "sesja", "procedura", "ratownictwo", "wystawione-zlecenia", "pozycja-rozl"}));
    const XmlBoundType& korekta = swx::TXMLPozycjakor_nfz::Description();
    EXPECT_TRUE(korekta.items.empty());
    EXPECT_EQ(korekta.itemTag, nullptr);
    // The read makes the empty element, reached through the generic operations only.
    swx::IXMLKomunikatSwiad_8_7_0 root = TdmKomunikacjaNFZ::NewXMLSwiad_8_7_0(document);
    swx::TXMLPozycjarozl_nfz pozycja = root.Get_Zestawswiadczen()
                                           .Add()
                                           .Get_Danezestawu()
                                           .Get_Swiadczenie()
                                           .Add()
                                           .Get_Daneswiadczenia()
                                           .Get_Pozycjarozl()
                                           .Add();
    swx::TXMLPozycjakor_nfz kor = pozycja.Get_Pozycjakor();
    kor.SetAttribute(QStringLiteral("uwaga"), QStringLiteral("u"));
    EXPECT_TRUE(pozycja.Get_Pozycjakor() == kor);
    EXPECT_TRUE(Zapis().contains(QStringLiteral("<pozycja-rozl><pozycja-kor uwaga=\"u\"/></pozycja-rozl>")))
        << Zapis().toStdString();
}

// A set of examinations lies in the NFZ namespace under its prefixed tag; its single children take
// the prefix, its examinations lie unprefixed in the default namespace, as NFZ reads them.
TEST_F(PrzypadkiWiazanNFZTest, ASetOfExaminationsIsWrittenWithPrefixedChildrenAndUnprefixedItems) {
    swx::IXMLKomunikatSwiad_8_7_0 root = TdmKomunikacjaNFZ::NewXMLSwiad_8_7_0(document);
    root.Set_Wersja(QStringLiteral("8.7.0"));
    root.Set_Wersja_nfz(QStringLiteral("8.7"));
    root.Get_Zestawswiadczen().Add().Get_Danezestawu().Get_Pacjent().Get_Pacjentstat().Set_Plec(-1);
    swx::TXMLZestawwykbadpoz_nfz zestaw = root.Get_Zestawwykbadpoz().Add();
    zestaw.Get_Pacjent().Get_Identpacj().Set_Idosoby(QStringLiteral("80010112345"));
    zestaw.Get_Umowaokresspr().Set_Rok(QStringLiteral("2026"));
    swx::TXMLWykbadanie_nfz badanie = zestaw.Get_Wykbadanie().Add();
    badanie.Set_Kodbadania(QStringLiteral("B1"));
    badanie.Add().Set_Diagnozowaneschorzenie(QStringLiteral("J45"));
    EXPECT_EQ(Zapis().toStdString(),
              QStringLiteral("<komunikat xmlns=\"%1\" xmlns:nfz=\"%2\" wersja=\"8.7.0\" "
                             "nfz:wersja=\"8.7\"><zestaw-swiadczen><dane-zestawu><pacjent>"
                             "<pacjent-stat plec=\"-1\"/></pacjent></dane-zestawu></zestaw-swiadczen>"
                             "<nfz:zestaw-wyk-bad-poz><nfz:pacjent><nfz:ident-pacj "
                             "id-osoby=\"80010112345\"/></nfz:pacjent><nfz:umowa-okres-spr "
                             "rok=\"2026\"/><wyk-badanie kod-badania=\"B1\"><diag-schorz "
                             "diagnozowane-schorzenie=\"J45\"/></wyk-badanie>"
                             "</nfz:zestaw-wyk-bad-poz></komunikat>\n")
                  .arg(kCentrum, kNfz)
                  .toStdString());
    // As NFZ parses it: the set and its single children in the NFZ namespace, the examination and
    // its condition in the default one.
    const XmlDocument parsed = XmlDocument::Parse(document.ToUtf8());
    EXPECT_EQ(parsed.Root().FindDescendant(QStringLiteral("zestaw-wyk-bad-poz")).NamespaceUri(), kNfz);
    EXPECT_EQ(parsed.Root().FindDescendant(QStringLiteral("umowa-okres-spr")).NamespaceUri(), kNfz);
    EXPECT_EQ(parsed.Root().FindDescendant(QStringLiteral("wyk-badanie")).NamespaceUri(), kCentrum);
    EXPECT_EQ(parsed.Root().FindDescendant(QStringLiteral("diag-schorz")).NamespaceUri(), kCentrum);
    // Both version attributes keep their own value.
    EXPECT_EQ(root.Get_Wersja(), u"8.7.0");
    EXPECT_EQ(root.Get_Wersja_nfz(), u"8.7");
}

// --- Confirmation 8.7 of a services report -----------------------------------------------------

namespace swz = swz_8_7_0;

static_assert(std::is_same_v<decltype(std::declval<swz::IXMLKomunikatPotwSwiadcz_8_7_0>().Get_Problem()),
                             swz::TXMLProblem_8_7_0>);
static_assert(std::is_same_v<decltype(std::declval<swz::TXMLPotwswiadcz_8_7_0>().Get_Problem().Add()),
                             swz::TXMLProblem_nfz_8_7_0>);
static_assert(std::is_same_v<decltype(std::declval<swz::TXMLPotwpozycjirozl_8_7_0>().Get_Problem(0)),
                             swz::TXMLProblem_8_7_0>);
static_assert(
    std::is_same_v<decltype(std::declval<swz::TXMLPotwdanychzestwykbadpoz_nfz_8_7_0>().Get_Problem(0)),
                   swz::TXMLProblem_nfz_8_7_0>);
static_assert(
    std::is_same_v<decltype(std::declval<swz::IXMLKomunikatPotwSwiadcz_8_7_0>().Get_Wersja_nfz()), QString>);

TEST_F(PrzypadkiWiazanNFZTest, TheConfirmationsProblemTypeFollowsItsParent) {
    swz::IXMLKomunikatPotwSwiadcz_8_7_0 root = TdmKomunikacjaNFZ::NewXMLPotwSwiad_8_7_0(document);
    swz::TXMLPotwzestswiad_8_7_0 zestaw = root.Get_Potwdanych().Get_Potwzestswiad().Add();
    swz::TXMLPotwswiadcz_8_7_0 swiadczenie = zestaw.Get_Potwswiadcz().Add();
    swz::TXMLProblem_nfz_8_7_0 problem = swiadczenie.Get_Problem().Add();
    problem.Set_Waga(QStringLiteral("B"));
    problem.Set_Kod(QStringLiteral("K1"));
    problem.Set_Opis(QStringLiteral("Brak"));
    struct Case {
        const char* gdzie;
        XmlBoundNode wezel;
        const XmlBoundType& typ;
    };
    const Case cases[] = {
        {"the root's problem", root.Get_Problem(), swz::TXMLProblem_8_7_0::Description()},
        {"a service set's problem", zestaw.Get_Problem().Add(), swz::TXMLProblem_8_7_0::Description()},
        {"a position's problem", swiadczenie.Get_Potwpozycjirozl().Add().Add(),
         swz::TXMLProblem_8_7_0::Description()},
        {"a service's problem", swiadczenie.Get_Problem().Get_Item(0),
         swz::TXMLProblem_nfz_8_7_0::Description()},
        {"a set of examinations' problem", root.Get_Potwdanych().Get_Potwdanychzestwykbadpoz().Add().Add(),
         swz::TXMLProblem_nfz_8_7_0::Description()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.wezel.Type(), &c.typ) << c.gdzie;
        EXPECT_EQ(c.wezel.Node().QualifiedName(), u"problem") << c.gdzie;
    }
    EXPECT_EQ(Nazwy(swz::TXMLProblem_8_7_0::Description(), true),
              Nazwy(swz::TXMLProblem_nfz_8_7_0::Description(), true));
    EXPECT_EQ(Nazwy(swz::TXMLProblem_nfz_8_7_0::Description(), true), (Nazwy_t{"waga", "kod", "opis"}));
    EXPECT_EQ(swiadczenie.Get_Problem().Get_Item(0).Get_Opis(), u"Brak");
}

TEST_F(PrzypadkiWiazanNFZTest, AnInsertAtZeroOnThePrefixedListGoesBeforeEveryChild) {
    swz::IXMLKomunikatPotwSwiadcz_8_7_0 root = TdmKomunikacjaNFZ::NewXMLPotwSwiad_8_7_0(document);
    swz::TXMLPotwdanych_8_7_0 dane = root.Get_Potwdanych();
    dane.Get_Potwzestswiad().Add().Set_Idzestswiad(QStringLiteral("Z1"));
    swz::TXMLPotwdanychzestwykbadpoz_nfz_8_7_0List badania = dane.Get_Potwdanychzestwykbadpoz();
    badania.Add().Set_Idzestwykbadpoz(QStringLiteral("B1"));
    EXPECT_EQ(dane.Get_Potwzestswiad().Count(), 1);
    EXPECT_EQ(badania.Count(), 1);
    swz::TXMLPotwdanychzestwykbadpoz_nfz_8_7_0 pierwsze = badania.Insert(0);
    pierwsze.Set_Idzestwykbadpoz(QStringLiteral("B0"));
    pierwsze.Add().Set_Kod(QStringLiteral("P"));
    EXPECT_EQ(badania.Count(), 2);
    EXPECT_EQ(badania.Get_Item(0).Get_Idzestwykbadpoz(), u"B0");
    EXPECT_EQ(badania.Get_Item(1).Get_Idzestwykbadpoz(), u"B1");
    EXPECT_EQ(badania.Get_Item(0).Count(), 1);
    EXPECT_EQ(dane.Get_Potwzestswiad().Count(), 1);
    EXPECT_EQ(Zapis().toStdString(),
              QStringLiteral("<komunikat xmlns=\"%1\" xmlns:nfz=\"%2\"><potw-danych>"
                             "<nfz:potw-danych-zest-wyk-bad-poz id-zest-wyk-bad-poz=\"B0\">"
                             "<problem kod=\"P\"/></nfz:potw-danych-zest-wyk-bad-poz>"
                             "<potw-zest-swiad id-zest-swiad=\"Z1\"/>"
                             "<nfz:potw-danych-zest-wyk-bad-poz id-zest-wyk-bad-poz=\"B1\"/>"
                             "</potw-danych></komunikat>\n")
                  .arg(kCentrum, kNfz)
                  .toStdString());
}

TEST_F(PrzypadkiWiazanNFZTest, AnIntegerReadOfAnAbsentStatusRaisesAndLeavesItEmpty) {
    swz::IXMLKomunikatPotwSwiadcz_8_7_0 root = TdmKomunikacjaNFZ::NewXMLPotwSwiad_8_7_0(document);
    swz::TXMLPotwpozycjirozl_8_7_0 pozycja =
        root.Get_Potwdanych().Get_Potwzestswiad().Add().Get_Potwswiadcz().Add().Get_Potwpozycjirozl().Add();
    try {
        (void)pozycja.Get_Statwerdmed();
        ADD_FAILURE() << "no error";
    } catch (const EXmlBindingError& error) {
        EXPECT_EQ(error.Platform(), u"Could not convert variant of type (Null) into type (Integer)");
    }
    EXPECT_TRUE(Zapis().contains(QStringLiteral("<potw-pozycji-rozl stat-wer-d-med=\"\"/>")))
        << Zapis().toStdString();
}

// --- Services report 7.5.0 -------------------------------------------------------------------

namespace swx7 = swx_7_5_0;

// The service set implements an interface of another name, and its list an interface after it.
static_assert(std::is_same_v<decltype(std::declval<swx7::IXMLKomunikatSwiad7>().Get_Zestawswiadczen()),
                             swx7::IXMLZestawswiadczen7List>);
static_assert(std::is_same_v<decltype(std::declval<swx7::IXMLZestawswiadczen7List>().Get_Item(0)),
                             swx7::IXMLZestawswiadczen7> &&
              std::is_same_v<decltype(std::declval<swx7::IXMLZestawswiadczen7List>().Add()),
                             swx7::IXMLZestawswiadczen7> &&
              std::is_same_v<decltype(std::declval<swx7::IXMLZestawswiadczen7List>().Insert(0)),
                             swx7::IXMLZestawswiadczen7>);
static_assert(std::is_same_v<decltype(std::declval<swx7::TXMLDokumentDod>().Get_Wersja()), quint32>);
static_assert(std::is_same_v<decltype(std::declval<swx7::TXMLPacjent7>().Get_Uprawnienie()),
                             swx7::TXMLUprawnienie7List>);
// Its own scope: a class of the same name as in 8.7.0 is another class.
static_assert(!std::is_same_v<swx7::TXMLDanezestawu, swx::TXMLDanezestawu>);

TEST_F(PrzypadkiWiazanNFZTest, TheOlderServicesReportHasNoSetsOfExaminations) {
    swx7::IXMLKomunikatSwiad7 root = TdmKomunikacjaNFZ::NewXMLSwiad(document);
    // Made through the generic operations: a plain node the service sets' list does not see.
    const XmlBoundNode obcy = root.AddChild(QStringLiteral("nfz:zestaw-wyk-bad-poz"));
    root.AddChild(QStringLiteral("nfz:zestaw-wyk-bad-poz"));
    EXPECT_EQ(obcy.Type(), nullptr);
    swx7::IXMLZestawswiadczen7List zestawy = root.Get_Zestawswiadczen();
    EXPECT_EQ(zestawy.Count(), 0);
    zestawy.Add().Set_Idinst(QStringLiteral("Z1"));
    zestawy.Insert(0).Set_Idinst(QStringLiteral("Z0"));
    EXPECT_EQ(zestawy.Count(), 2);
    EXPECT_EQ(zestawy.Get_Item(0).Get_Idinst(), u"Z0");
    EXPECT_EQ(zestawy.Get_Item(1).Get_Idinst(), u"Z1");
    EXPECT_EQ(zestawy.Get_Item(0).Node().QualifiedName(), u"zestaw-swiadczen");
    EXPECT_THROW((void)zestawy.Get_Item(2), EKvnError);
    EXPECT_EQ(Nazwy(swx7::TXMLKomunikatSwiad7::Description(), false),
              (Nazwy_t{"swiadczeniodawca", "zestaw-swiadczen"}));
}

TEST_F(PrzypadkiWiazanNFZTest, TheOlderServicesReportPrefixesItsSettlementPositions) {
    swx7::IXMLKomunikatSwiad7 root = TdmKomunikacjaNFZ::NewXMLSwiad(document);
    swx7::TXMLPacjent7 pacjent = root.Get_Zestawswiadczen().Add().Get_Danezestawu().Get_Pacjent();
    swx7::TXMLDokument dokument = pacjent.Get_Uprawnienie().Add().Get_Dokument();
    swx7::TXMLDaneswiadczenia dane = root.Get_Zestawswiadczen()
                                         .Get_Item(0)
                                         .Get_Danezestawu()
                                         .Get_Swiadczenie()
                                         .Add()
                                         .Get_Daneswiadczenia();
    dane.Get_Sesja().Set_Idsesji(7);
    swx7::TXMLPozycjarozl7 pozycja = dane.Get_Pozycjarozl().Add();
    swx7::TXMLDanepozrozl rozl = pozycja.Get_Danepozrozl();
    rozl.Set_Krotnosc(QStringLiteral("1,5"));
    swx7::TXMLDializa dializa = rozl.Get_Dializa();
    swx7::TXMLLek lek = dializa.Get_Lek();
    lek.Set_Idleku(4294967295U);
    swx7::TXMLDokumentDod dod = rozl.Get_Doddok().Add();
    dod.Set_Kodsystemu(QStringLiteral("S"));
    dod.Set_Wersja(2147483648U);

    struct Case {
        const char* gdzie;
        XmlBoundNode wezel;
        const XmlBoundType& typ;
        const char* nazwa;
    };
    const Case cases[] = {
        {"dokument of an entitlement", dokument, swx7::TXMLDokument::Description(), "dokument"},
        {"dokument item of nfz:dod-dok", rozl.Get_Doddok().Get_Dokument(0),
         swx7::TXMLDokumentDod::Description(), "dokument"},
        {"pacjent", pacjent, swx7::TXMLPacjent7::Description(), "pacjent"},
        {"the session", dane.Get_Sesja(), swx7::TXMLSesja::Description(), "nfz:sesja"},
        {"a settlement position", pozycja, swx7::TXMLPozycjarozl7::Description(), "nfz:pozycja-rozl"},
        {"its data", rozl, swx7::TXMLDanepozrozl::Description(), "nfz:dane-poz-rozl"},
        {"the dialysis", dializa, swx7::TXMLDializa::Description(), "nfz:dializa"},
        {"its drug, made in its parent's shape", lek, swx7::TXMLLek::Description(), "nfz:lek"},
        {"its drug read again", dializa.Get_Lek(), swx7::TXMLLek::Description(), "nfz:lek"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.wezel.Type(), &c.typ) << c.gdzie;
        EXPECT_EQ(c.wezel.Node().QualifiedName(), QString::fromLatin1(c.nazwa)) << c.gdzie;
    }
    EXPECT_TRUE(dializa.Get_Lek() == lek);
    EXPECT_EQ(dializa.Get_Lek().Get_Idleku(), 4294967295U);
    EXPECT_EQ(Nazwy(swx7::TXMLDokument::Description(), false),
              (Nazwy_t{"karta", "decyzja", "dokum-ue", "dokum-inne-upraw", "karta-polaka"}));
    EXPECT_EQ(Nazwy(swx7::TXMLDokumentDod::Description(), true),
              (Nazwy_t{"kod-systemu", "id-dokumentu", "wersja"}));
    // Of the service data's children only the session and the settlement positions are prefixed.
    EXPECT_EQ(Nazwy(swx7::TXMLDaneswiadczenia::Description(), false),
              (Nazwy_t{"z-listy-oczek", "przepustka", "kom-org", "personel-real", "autoryzacja", "przyczyna",
                       "transport", "nfz:sesja", "procedura", "ratownictwo", "wystawione-zlecenia",
                       "nfz:pozycja-rozl"}));
    // The items of nfz:dod-dok are unprefixed in the NFZ namespace, which they declare.
    const QString zapis = Zapis();
    EXPECT_TRUE(
        zapis.contains(QStringLiteral("<nfz:sesja id-sesji=\"7\"/><nfz:pozycja-rozl><nfz:dane-poz-rozl "
                                      "krotnosc=\"1,5\"><nfz:dializa><nfz:lek id-leku=\"4294967295\"/>"
                                      "</nfz:dializa><nfz:dod-dok><dokument xmlns=\"%1\" "
                                      "kod-systemu=\"S\" wersja=\"2147483648\"/></nfz:dod-dok>")
                           .arg(kNfz)))
        << zapis.toStdString();
    const XmlDocument parsed = XmlDocument::Parse(document.ToUtf8());
    EXPECT_EQ(parsed.Root()
                  .FindDescendant(QStringLiteral("dod-dok"))
                  .FindDescendant(QStringLiteral("dokument"))
                  .NamespaceUri(),
              kNfz);
    EXPECT_EQ(parsed.Root().FindDescendant(QStringLiteral("lek")).NamespaceUri(), kNfz);
    EXPECT_EQ(parsed.Root().FindDescendant(QStringLiteral("swiadczenie")).NamespaceUri(), kCentrum);
}

// The kinds of the older version's attributes, as in 8.7.0.
TEST_F(PrzypadkiWiazanNFZTest, TheOlderServicesReportKeepsTheKindsOfItsAttributes) {
    struct Case {
        const XmlBoundType& typ;
        const char* atrybut;
        XmlValueKind rodzaj;
    };
    const Case cases[] = {
        {swx7::TXMLDanepozrozl::Description(), "krotnosc", XmlValueKind::Text},
        {swx7::TXMLProcedura7::Description(), "krotnosc", XmlValueKind::Unsigned},
        {swx7::TXMLDaneswiadczenia::Description(), "tryb", XmlValueKind::Unsigned},
        {swx7::TXMLPrzyjecie::Description(), "tryb", XmlValueKind::Signed},
        {swx7::TXMLWypis::Description(), "tryb", XmlValueKind::Signed},
        {swx7::TXMLPacjentstat::Description(), "plec", XmlValueKind::Signed},
        {swx7::TXMLKomunikatSwiad7::Description(), "nfz:wersja", XmlValueKind::Text},
        {swx7::TXMLDaneswiadczenia::Description(), "nfz:nr-wersji-slow-swiad", XmlValueKind::Text},
        {swx7::TXMLInstytucja::Description(), "nfz:id-inst-cwu", XmlValueKind::Text},
        {swx7::TXMLOfinstytucja::Description(), "id-inst-cwu", XmlValueKind::Text},
    };
    for (const Case& c : cases) {
        const XmlBoundItem* item = c.typ.Find(c.atrybut);
        ASSERT_NE(item, nullptr) << c.typ.name << " " << c.atrybut;
        EXPECT_EQ(item->form, XmlBoundItem::Form::Attribute) << c.typ.name << " " << c.atrybut;
        EXPECT_EQ(item->kind, c.rodzaj) << c.typ.name << " " << c.atrybut;
    }
    swx7::IXMLKomunikatSwiad7 root = TdmKomunikacjaNFZ::NewXMLSwiad(document);
    swx7::TXMLDaneswiadczenia dane =
        root.Get_Zestawswiadczen().Add().Get_Danezestawu().Get_Swiadczenie().Add().Get_Daneswiadczenia();
    dane.Set_Tryb(4294967295U);
    swx7::TXMLProcedura7 procedura = dane.Get_Procedura().Add();
    procedura.Set_Krotnosc(2147483648U);
    EXPECT_EQ(dane.Get_Tryb(), 4294967295U);
    EXPECT_EQ(procedura.Get_Krotnosc(), 2147483648U);
}

// A surname of Polish letters and a sign beyond the basic plane goes out as UTF-8 and reads back.
TEST_F(PrzypadkiWiazanNFZTest, TheOlderServicesReportCarriesTextBeyondTheBasicPlane) {
    const QString nazwisko = QStringLiteral("Zażółć gęślą jaźń \U0001F600");
    swx7::IXMLKomunikatSwiad7 root = TdmKomunikacjaNFZ::NewXMLSwiad(document);
    root.Get_Zestawswiadczen().Add().Get_Danezestawu().Get_Pacjent().Get_Daneosob().Set_Nazwisko(nazwisko);
    const QByteArray tekst = document.ToUtf8();
    EXPECT_TRUE(
        tekst.contains(QByteArray("nazwisko=\"Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 g\xc4\x99\xc5\x9bl\xc4\x85 "
                                  "ja\xc5\xba\xc5\x84 \xf0\x9f\x98\x80\"")))
        << tekst.constData();
    XmlDocument parsed = XmlDocument::Parse(tekst);
    swx7::TXMLKomunikatSwiad7 czytany =
        swx7::GetKomunikatSwiad7(parsed, TdmKomunikacjaNFZ::NamespaceCentrum());
    EXPECT_EQ(czytany.Get_Zestawswiadczen().Count(), 1);
    EXPECT_EQ(czytany.Get_Zestawswiadczen()
                  .Get_Item(0)
                  .Get_Danezestawu()
                  .Get_Pacjent()
                  .Get_Daneosob()
                  .Get_Nazwisko(),
              nazwisko);
}

// --- Confirmation 6.4 of a services report -----------------------------------------------------

namespace swz6 = swz_6_4_0;

static_assert(std::is_same_v<decltype(std::declval<swz6::IXMLPotwdanych>().Get_Potwzestswiad(0)),
                             swz6::TXMLPotwzestswiad>);
static_assert(std::is_same_v<decltype(std::declval<swz6::TXMLPotwswiadcz>().Get_Potwpozycjirozl()),
                             swz6::TXMLPotwpozycjirozlList>);

TEST_F(PrzypadkiWiazanNFZTest, TheOlderConfirmationHoldsServiceSetsAsItems) {
    swz6::IXMLKomunikatPotwSwiadcz root = TdmKomunikacjaNFZ::NewXMLPotwSwiad(document);
    swz6::IXMLPotwdanych dane = root.Get_Potwdanych();
    swz6::TXMLPotwzestswiad zestaw = dane.Add();
    EXPECT_EQ(dane.Count(), 1);
    EXPECT_TRUE(dane.Get_Potwzestswiad(0) == zestaw);
    EXPECT_EQ(dane.Get_Potwzestswiad(0).Type(), &swz6::TXMLPotwzestswiad::Description());
    // The confirmation of a settlement position is prefixed; its problems are not.
    swz6::TXMLPotwpozycjirozlList pozycje = zestaw.Get_Potwswiadcz().Add().Get_Potwpozycjirozl();
    swz6::TXMLPotwpozycjirozl pozycja = pozycje.Add();
    swz6::TXMLProblem problem = pozycja.Add();
    problem.Set_Kod(QStringLiteral("P"));
    EXPECT_EQ(pozycje.Count(), 1);
    EXPECT_EQ(pozycja.Count(), 1);
    EXPECT_EQ(pozycja.Get_Problem(0).Type(), &swz6::TXMLProblem::Description());
    EXPECT_EQ(pozycja.Node().QualifiedName(), u"nfz:potw-pozycji-rozl");
    EXPECT_EQ(problem.Node().QualifiedName(), u"problem");
    EXPECT_EQ(zestaw.Get_Potwswiadcz().Get_Item(0).Get_Problem().Add().Type(),
              &swz6::TXMLProblem_nfz::Description());
    EXPECT_EQ(root.Get_Problem().Type(), &swz6::TXMLProblem::Description());
    EXPECT_EQ(swz6::TXMLPotwpozycjirozl::Description().Find("stat-wer-d-med"), nullptr);
    EXPECT_EQ(swz6::TXMLKomunikatPotwSwiadcz::Description().Find("obszar"), nullptr);
    EXPECT_EQ(Zapis().toStdString(),
              QStringLiteral("<komunikat xmlns=\"%1\" xmlns:nfz=\"%2\"><potw-danych><potw-zest-swiad>"
                             "<potw-swiadcz><nfz:potw-pozycji-rozl><problem kod=\"P\"/>"
                             "</nfz:potw-pozycji-rozl><problem/></potw-swiadcz></potw-zest-swiad>"
                             "</potw-danych><problem/></komunikat>\n")
                  .arg(kCentrum, kNfz)
                  .toStdString());
}

// --- The declarations, the settlement templates, the waiting lists and the advice report --------

// One table over the member tables: "wersja" and the reason for correction keep the kind of each
// type, like-named attributes apart; absent where the version has none.
TEST_F(PrzypadkiWiazanNFZTest, TheVersionAndTheReasonForCorrectionHaveTheKindOfTheirType) {
    struct Case {
        const char* gdzie;
        const XmlBoundType& typ;
        const char* atrybut;
        std::optional<XmlValueKind> rodzaj; // none: the type has no such attribute
    };
    const Case cases[] = {
        {"pzx root", pzx::TXMLKomunikatPoradyZb::Description(), "wersja", XmlValueKind::Text},
        {"pzx sprawozdanie", pzx::TXMLSprawozdanie::Description(), "wersja", XmlValueKind::Unsigned},
        {"dkx root", dkx_5_1_6::TXMLKomunikatDeklaracji::Description(), "wersja", XmlValueKind::Text},
        {"dkx spraw-rozlicz-dekl-poz", dkx_5_1_6::TXMLSprawrozliczdeklpoz::Description(), "wersja",
         XmlValueKind::Unsigned},
        {"dkz root", dkz_5_1_5::TXMLKomunikatPotwDeklaracji::Description(), "wersja", XmlValueKind::Text},
        {"dkz potw-spraw-rozlicz-dekl-poz", dkz_5_1_5::TXMLPotwsprawrozliczdeklpoz::Description(), "wersja",
         XmlValueKind::Unsigned},
        {"wdx root", wdx_5_1_5::TXMLKomunikatWeryfikacjiDekl::Description(), "wersja", XmlValueKind::Text},
        {"wdx nfz:raport-weryf-dekl-poz", wdx_5_1_5::TXMLRaportweryfdeklpoz::Description(), "wersja",
         XmlValueKind::Unsigned},
        {"rdz root", rdz_5_1_5::TXMLKomunikatRozliczDekl::Description(), "wersja", XmlValueKind::Text},
        {"2.1 root", rumx_2_1::TXMLKomunikatRozliczenia::Description(), "wersja", XmlValueKind::Text},
        {"2.4 root", rumx_2_4::TXMLKomunikatRozliczen_2_4::Description(), "wersja", XmlValueKind::Text},
        {"2.5 root", rumx_2_5::TXMLKomunikatRozliczen_2_5::Description(), "wersja", XmlValueKind::Text},
        {"2.1 poz-dekl", rumx_2_1::TXMLPozdekl::Description(), "wersja", XmlValueKind::Unsigned},
        {"2.4 poz-dekl", rumx_2_4::TXMLPozdekl::Description(), "wersja", XmlValueKind::Unsigned},
        {"2.5 poz-dekl", rumx_2_5::TXMLPozdekl_2_5::Description(), "wersja", XmlValueKind::Unsigned},
        {"7.3 root", lox_7_3_0::TXMLKomunikatKolejki_7_3::Description(), "wersja", XmlValueKind::Signed},
        {"7.3 root nfz:", lox_7_3_0::TXMLKomunikatKolejki_7_3::Description(), "nfz:wersja",
         XmlValueKind::Text},
        {"7.3 lista-oczek", lox_7_3_0::TXMLListaoczek_7_3::Description(), "wersja", XmlValueKind::Text},
        {"7.2 root", lox_7_2_0::TXMLKomunikatKolejki_7_2_0::Description(), "wersja", XmlValueKind::Signed},
        {"7.2 root nfz:", lox_7_2_0::TXMLKomunikatKolejki_7_2_0::Description(), "nfz:wersja",
         XmlValueKind::Text},
        {"7.2 lista-oczek", lox_7_2_0::TXMLListaoczek_7_2_0::Description(), "wersja", XmlValueKind::Signed},
        {"1.08 root", kwx_1_08::TXMLKomunikatKolejkiDILO::Description(), "wersja", XmlValueKind::Text},
        {"2.1 poz-swiad", rumx_2_1::TXMLPozswiad::Description(), "przyczyna-korekty", XmlValueKind::Text},
        {"2.4 poz-swiad", rumx_2_4::TXMLPozswiad_2_4::Description(), "przyczyna-korekty", XmlValueKind::Text},
        {"2.5 poz-swiad", rumx_2_5::TXMLPozswiad_2_5::Description(), "przyczyna-korekty", XmlValueKind::Text},
        {"2.5 poz-zposp", rumx_2_5::TXMLPozzposp::Description(), "przyczyna-korekty", XmlValueKind::Unsigned},
        {"2.5 poz-dekl", rumx_2_5::TXMLPozdekl_2_5::Description(), "przyczyna-korekty",
         XmlValueKind::Unsigned},
        {"2.4 poz-dekl", rumx_2_4::TXMLPozdekl::Description(), "przyczyna-korekty", XmlValueKind::Unsigned},
        {"2.4 poz-zposp", rumx_2_4::TXMLPozzposp::Description(), "przyczyna-korekty", std::nullopt},
        {"2.1 poz-zposp", rumx_2_1::TXMLPozzposp::Description(), "przyczyna-korekty", std::nullopt},
        {"2.1 poz-dekl", rumx_2_1::TXMLPozdekl::Description(), "przyczyna-korekty", std::nullopt},
        // The other kinds the messages single out.
        {"2.1 szablon-rach", rumx_2_1::TXMLSzablonrach::Description(), "id-szablonu-kor",
         XmlValueKind::Signed},
        {"2.1 root", rumx_2_1::TXMLKomunikatRozliczenia::Description(), "tryb-gen", XmlValueKind::Unsigned},
        {"dkx pacjent-stat", dkx_5_1_6::TXMLPacjentstat::Description(), "plec", XmlValueKind::Signed},
        {"dkx personel-dekl", dkx_5_1_6::TXMLPersoneldekl::Description(), "pesel", XmlValueKind::Text},
        {"dkx pesel", dkx_5_1_6::TXMLPesel::Description(), "pesel", XmlValueKind::Text},
        {"wdx nfz:pozycja-umowy", wdx_5_1_5::TXMLPozycjaumowy::Description(), "wyroznik", XmlValueKind::Text},
        {"rdz nfz:pozyc-rach-poz", rdz_5_1_5::TXMLPozycrachpoz::Description(), "wyroznik",
         XmlValueKind::Unsigned},
        {"rdz szablon", rdz_5_1_5::TXMLSzablonrachdeklpoz::Description(), "nr-aneksu", XmlValueKind::Text},
        {"1.08 oczekujacy", kwx_1_08::TXMLOczekujacy::Description(), "nr-na-liscie", XmlValueKind::Unsigned},
        {"7.2 zmiana", lox_7_2_0::TXMLZmianakategoriiswb_7_2_0::Description(), "kategorii-swb-przed",
         XmlValueKind::Signed},
        {"7.2 zmiana", lox_7_2_0::TXMLZmianakategoriiswb_7_2_0::Description(), "kategoria-swb-przed",
         std::nullopt},
        {"7.2 oczekujacy", lox_7_2_0::TXMLOczekujacy_7_2_0::Description(), "kategoria-swb-przed",
         XmlValueKind::Signed},
    };
    for (const Case& c : cases) {
        const XmlBoundItem* item = c.typ.Find(c.atrybut);
        if (!c.rodzaj) {
            EXPECT_EQ(item, nullptr) << c.gdzie << " " << c.atrybut;
            continue;
        }
        ASSERT_NE(item, nullptr) << c.gdzie << " " << c.atrybut;
        EXPECT_EQ(item->form, XmlBoundItem::Form::Attribute) << c.gdzie << " " << c.atrybut;
        EXPECT_EQ(item->kind, *c.rodzaj) << c.gdzie << " " << c.atrybut;
    }
}

// The older version's category change reads and writes its own names; an attribute under the
// newer version's name stays as it was.
TEST_F(PrzypadkiWiazanNFZTest, TheOlderCategoryChangeLeavesTheNewerNamesAlone) {
    lox_7_2_0::IXMLKomunikatKolejki_7_2_0 root = TdmKomunikacjaNFZ::NewXMLKolejki7(document);
    lox_7_2_0::TXMLZmianakategoriiswb_7_2_0 zmiana =
        root.Get_Sprawloczek().Add().Get_Listaosoboczek().Add().Get_Lista().Add();
    zmiana.SetAttribute(QStringLiteral("kategoria-swb-przed"), QStringLiteral("9"));
    try {
        (void)zmiana.Get_Kategoriiswbprzed();
        ADD_FAILURE() << "no error";
    } catch (const EXmlBindingError& error) {
        EXPECT_EQ(error.Platform(), u"Could not convert variant of type (Null) into type (Integer)");
    }
    zmiana.Set_Kategoriiswbprzed(-3);
    zmiana.Set_Kategoriiswbpo(4);
    EXPECT_EQ(zmiana.Get_Kategoriiswbprzed(), -3);
    EXPECT_EQ(zmiana.Get_Kategoriiswbpo(), 4);
    EXPECT_TRUE(Zapis().contains(QStringLiteral("<zmiana-kategorii-swb kategoria-swb-przed=\"9\" "
                                                "kategorii-swb-przed=\"-3\" kategorii-swb-po=\"4\"/>")))
        << Zapis().toStdString();
}

template <class T>
concept MaPrzyczyneKorekty = requires(T t) {
    t.Get_Przyczynakorekty();
};
static_assert(!MaPrzyczyneKorekty<rumx_2_4::TXMLPozzposp> && MaPrzyczyneKorekty<rumx_2_5::TXMLPozzposp> &&
              !MaPrzyczyneKorekty<rumx_2_1::TXMLPozzposp> && !MaPrzyczyneKorekty<rumx_2_1::TXMLPozdekl>);
static_assert(
    std::is_same_v<decltype(std::declval<rumx_2_5::TXMLPozzposp>().Get_Przyczynakorekty()), quint32>);
// The template's items are seen through the interface of another name.
static_assert(std::is_same_v<decltype(std::declval<rumx_2_5::TXMLSzablonrach_2_5>().Get_Pozumowy(0)),
                             rumx_2_5::IXMLPozumowy_2_5> &&
              std::is_same_v<decltype(std::declval<rumx_2_5::TXMLSzablonrach_2_5>().Add()),
                             rumx_2_5::IXMLPozumowy_2_5> &&
              std::is_same_v<decltype(std::declval<rumx_2_5::TXMLSzablonrach_2_5>().Insert(0)),
                             rumx_2_5::IXMLPozumowy_2_5>);
static_assert(std::is_same_v<decltype(std::declval<rumx_2_4::TXMLSzablonrach_2_4>().Add()),
                             rumx_2_4::IXMLPozumowy_2_4>);
static_assert(
    std::is_same_v<decltype(std::declval<rumx_2_5::TXMLPozdeklswd>().Get_Pozdekl()),
                   rumx_2_5::TXMLPozdeklList> &&
    std::is_same_v<decltype(std::declval<rumx_2_5::TXMLPozdeklList>().Add()), rumx_2_5::TXMLPozdekl_2_5>);
static_assert(std::is_same_v<decltype(std::declval<kwx_1_08::TXMLDanekolejki>().Get_Oczekujacy()),
                             kwx_1_08::TXMLOczekujacyList> &&
              std::is_same_v<decltype(std::declval<kwx_1_08::TXMLOczekujacy>().Get_Termin()),
                             kwx_1_08::TXMLTerminList>);

TEST_F(PrzypadkiWiazanNFZTest, ThreeCollectionsDeepAddCountAndReadAtEveryLevel) {
    dkx_5_1_6::IXMLKomunikatDeklaracji dkx = TdmKomunikacjaNFZ::NewXMLDeklaracji(document);
    dkx_5_1_6::TXMLSprawrozliczdeklpoz raport = dkx.Get_Sprawrozliczdeklpoz();
    raport.Add().Set_Typdekl(QStringLiteral("L"));
    dkx_5_1_6::TXMLDeklaracje deklaracje = raport.Insert(0);
    deklaracje.Set_Typdekl(QStringLiteral("P"));
    dkx_5_1_6::TXMLPersoneldekl personel = deklaracje.Add();
    personel.Set_Pesel(QStringLiteral("70010112345"));
    personel.Add().Set_Iddekl(2147483648U);
    personel.Add().Get_Pacjentdekl().Get_Idpacjdekl().Get_Pesel().Set_Pesel(QStringLiteral("20010112345"));
    EXPECT_EQ(raport.Count(), 2);
    EXPECT_EQ(raport.Get_Deklaracje(0).Get_Typdekl(), u"P");
    EXPECT_EQ(raport.Get_Deklaracje(1).Get_Typdekl(), u"L");
    EXPECT_EQ(raport.Get_Deklaracje(0).Count(), 1);
    EXPECT_EQ(raport.Get_Deklaracje(0).Get_Personeldekl(0).Count(), 2);
    EXPECT_EQ(raport.Get_Deklaracje(0).Get_Personeldekl(0).Get_Deklpoz(0).Get_Iddekl(), 2147483648U);
    EXPECT_EQ(raport.Get_Deklaracje(0).Get_Personeldekl(0).Get_Pesel(), u"70010112345");
    EXPECT_EQ(raport.Get_Deklaracje(0)
                  .Get_Personeldekl(0)
                  .Get_Deklpoz(1)
                  .Get_Pacjentdekl()
                  .Get_Idpacjdekl()
                  .Get_Pesel()
                  .Get_Pesel(),
              u"20010112345");
    EXPECT_EQ(dkx_5_1_6::TXMLNoworodek::Description().items.size(), 0U);

    XmlDocument drugi;
    rdz_5_1_5::IXMLKomunikatRozliczDekl rdz = TdmKomunikacjaNFZ::NewXMLRozlDeklaracji(drugi);
    rdz_5_1_5::TXMLSzablonrachdeklpoz szablon = rdz.Get_Szablonrachdeklpoz();
    szablon.Set_Umowa(QStringLiteral("U1"));
    rdz_5_1_5::TXMLPozycrachpoz pozycja = szablon.Add();
    pozycja.Set_Lbdekl(4294967295U);
    rdz_5_1_5::TXMLStatrachpoz stat = pozycja.Add();
    stat.Set_Kryterium(QStringLiteral("wiek"));
    stat.Add().Set_Kategoria(QStringLiteral("A"));
    stat.Insert(0).Set_Kategoria(QStringLiteral("B"));
    EXPECT_EQ(szablon.Count(), 1);
    EXPECT_EQ(szablon.Get_Pozycrachpoz(0).Count(), 1);
    EXPECT_EQ(szablon.Get_Pozycrachpoz(0).Get_Statrachpoz(0).Count(), 2);
    EXPECT_EQ(szablon.Get_Pozycrachpoz(0).Get_Statrachpoz(0).Get_Statrachpozkateg(0).Get_Kategoria(), u"B");
    EXPECT_EQ(szablon.Get_Pozycrachpoz(0).Get_Lbdekl(), 4294967295U);
    EXPECT_EQ(
        QString::fromUtf8(drugi.ToUtf8(XmlWriteOptions{false, false})).toStdString(),
        QStringLiteral("<komunikat xmlns=\"%1\" xmlns:nfz=\"%2\"><nfz:szablon-rach-dekl-poz umowa=\"U1\">"
                       "<nfz:pozyc-rach-poz lb-dekl=\"4294967295\"><nfz:stat-rach-poz kryterium=\"wiek\">"
                       "<nfz:stat-rach-poz-kateg kategoria=\"B\"/><nfz:stat-rach-poz-kateg kategoria=\"A\"/>"
                       "</nfz:stat-rach-poz></nfz:pozyc-rach-poz></nfz:szablon-rach-dekl-poz></komunikat>\n")
            .arg(kCentrum, kNfz)
            .toStdString());
}

// The report read before the provider stands first; an insert at 0 on the survey's list goes
// before the counts, the prefixed item becoming item 0.
TEST_F(PrzypadkiWiazanNFZTest, TheAdviceReportsSurveyInsertedFirstStandsBeforeTheCounts) {
    pzx::IXMLKomunikatPoradyZb root = TdmKomunikacjaNFZ::NewXMLZbiorcze(document);
    pzx::TXMLSprawozdanie sprawozdanie = root.Get_Sprawozdanie();
    root.Get_Swiadczeniodawca().Set_Infokontakt(QStringLiteral("tel"));
    pzx::TXMLLbswiadczList liczby = sprawozdanie.Get_Lbswiadcz();
    pzx::TXMLAnkietaList ankiety = sprawozdanie.Get_Ankieta();
    pzx::TXMLLbswiadcz liczba = liczby.Add();
    liczba.Add().Set_Ilosc(5);
    ankiety.Add().Set_Kodpozycji(QStringLiteral("A1"));
    pzx::TXMLAnkieta pierwsza = ankiety.Insert(0);
    pierwsza.Set_Kodpozycji(QStringLiteral("A0"));
    EXPECT_EQ(liczby.Count(), 1);
    EXPECT_EQ(ankiety.Count(), 2);
    EXPECT_TRUE(ankiety.Get_Item(0) == pierwsza);
    EXPECT_EQ(ankiety.Get_Item(1).Get_Kodpozycji(), u"A1");
    EXPECT_EQ(liczby.Get_Item(0).Count(), 1);
    EXPECT_EQ(liczby.Get_Item(0).Get_Wielkosc(0).Get_Ilosc(), 5U);
    EXPECT_EQ(Zapis().toStdString(),
              QStringLiteral(
                  "<komunikat xmlns=\"%1\" xmlns:nfz=\"%2\"><sprawozdanie><nfz:ankieta kod-pozycji=\"A0\"/>"
                  "<lb-swiadcz><wielkosc ilosc=\"5\"/></lb-swiadcz><nfz:ankieta kod-pozycji=\"A1\"/>"
                  "</sprawozdanie><swiadczeniodawca info-kontakt=\"tel\"/></komunikat>\n")
                  .arg(kCentrum, kNfz)
                  .toStdString());
}

// One class for each tag in all its places.
TEST_F(PrzypadkiWiazanNFZTest, OneTagKeepsOneClassInAllItsPlaces) {
    dkz_5_1_5::IXMLKomunikatPotwDeklaracji dkz = TdmKomunikacjaNFZ::NewXMLPotwDeklaracji(document);
    dkz_5_1_5::TXMLDeklaracje deklaracje = dkz.Get_Potwsprawrozliczdeklpoz().Add();
    dkz_5_1_5::TXMLPotwdeklpoz potw = deklaracje.Get_Potwpozspraw().Add();
    potw.Add().Set_Kod(QStringLiteral("K1"));
    XmlDocument drugi;
    lox_7_3_0::IXMLKomunikatKolejki_7_3 lox = TdmKomunikacjaNFZ::NewXMLKolejki7_3(drugi);
    lox_7_3_0::TXMLListaoczek_7_3 lista = lox.Get_Sprawloczek().Add();
    lox_7_3_0::TXMLOczekujacy_7_3 oczekujacy = lista.Get_Listaosoboczek().Add();
    lox_7_3_0::TXMLSkreslony_7_3 skreslony = lista.Get_Listaosobskreslonych().Add();
    struct Case {
        const char* gdzie;
        XmlBoundNode wezel;
        const XmlBoundType& typ;
    };
    const Case cases[] = {
        {"the message's problem", dkz.Get_Problem(), dkz_5_1_5::TXMLProblem::Description()},
        {"a declaration type's problem", deklaracje.Get_Problem(), dkz_5_1_5::TXMLProblem::Description()},
        {"a declaration's problem", potw.Get_Problem(0), dkz_5_1_5::TXMLProblem::Description()},
        {"ident-pacj of a person waiting", oczekujacy.Get_Identpacj(),
         lox_7_3_0::TXMLIdentpacj_7_3::Description()},
        {"ident-pacj of a person struck off", skreslony.Get_Identpacj(),
         lox_7_3_0::TXMLIdentpacj_7_3::Description()},
        {"dane-osob of a person struck off", skreslony.Get_Daneosob(),
         lox_7_3_0::TXMLDaneosob_7_3::Description()},
        {"lista of a person struck off", skreslony.Get_Lista(), lox_7_3_0::TXMLLista_7_3::Description()},
        {"lista of a person waiting", oczekujacy.Get_Lista(), lox_7_3_0::TXMLLista_7_3::Description()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.wezel.Type(), &c.typ) << c.gdzie;
    }
    EXPECT_EQ(potw.Count(), 1);
    EXPECT_EQ(potw.Get_Problem(0).Get_Kod(), u"K1");
    // The root's version is an integer as bound: a version written "7.3" passes only the generic
    // operations, and the typed read refuses it.
    lox.SetAttribute(QStringLiteral("wersja"), QStringLiteral("7.3"));
    EXPECT_THROW((void)lox.Get_Wersja(), EXmlBindingError);
    lista.Set_Wersja(QStringLiteral("7.3"));
    EXPECT_EQ(lista.Get_Wersja(), u"7.3");
}

} // namespace
