#include "nfz/register/dKomunikacjaNFZ.h"
#include "platform/xml/XmlBoundType.h"
#include "testsupport/QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <set>
#include <utility>

// A binding told by its differences from another version is walked with that version's member
// tables from the root: every difference found must be one the older version is known to have
// (a missing member, a prefixed tag, a changed kind or form), and names and kinds match
// everywhere else. A slip in a description that its golden file repeats shows here.
namespace {

QString Local(const QString& name) {
    return name.mid(name.indexOf(u':') + 1);
}

struct Member {
    QString name;
    QString form; // attribute, value, single, list, textlist, item
    XmlValueKind kind = XmlValueKind::Text;
    const XmlBoundType* type = nullptr;
};

std::vector<Member> Members(const XmlBoundType& type) {
    static const char* const forms[] = {"attribute", "value", "single", "list", "textlist"};
    std::vector<Member> members;
    for (const XmlBoundType* t = &type; t != nullptr; t = t->base) {
        for (const XmlBoundItem& item : t->items) {
            members.push_back({QString::fromLatin1(item.name),
                               QString::fromLatin1(forms[static_cast<int>(item.form)]), item.kind,
                               item.type});
        }
    }
    if (type.itemTag != nullptr) {
        members.push_back(
            {QString::fromLatin1(type.itemTag), QStringLiteral("item"), XmlValueKind::Text, type.itemType});
    }
    return members;
}

QString KindName(XmlValueKind kind) {
    switch (kind) {
    case XmlValueKind::Text:
        return QStringLiteral("text");
    case XmlValueKind::Unsigned:
        return QStringLiteral("unsigned");
    case XmlValueKind::Signed:
        return QStringLiteral("signed");
    case XmlValueKind::Int64:
        return QStringLiteral("int64");
    case XmlValueKind::Boolean:
        return QStringLiteral("boolean");
    }
    return {};
}

// The differences of `older` against `newer`, each "path: what", the path in the older's names.
class Roznice {
public:
    QStringList Of(const XmlBoundType& older, const XmlBoundType& newer, const QString& rootTag) {
        Walk(older, newer, u'/' + rootTag);
        return found;
    }

private:
    void Walk(const XmlBoundType& older, const XmlBoundType& newer, const QString& path) {
        if (!seen.insert({&older, &newer}).second) {
            return;
        }
        const std::vector<Member> ours = Members(older);
        const std::vector<Member> theirs = Members(newer);
        const auto name = [](const Member& m) { return m.form == u"attribute" ? u'@' + m.name : m.name; };
        // Each member of the newer version takes the older's of its name, else of its local name.
        std::vector<const Member*> counterpart(theirs.size(), nullptr);
        std::set<const Member*> used;
        const auto sameSide = [](const Member& a, const Member& b) {
            return (a.form == u"attribute") == (b.form == u"attribute");
        };
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < theirs.size(); ++i) {
                for (const Member& m : ours) {
                    const bool fits =
                        pass == 0 ? m.name == theirs[i].name : Local(m.name) == Local(theirs[i].name);
                    if (counterpart[i] == nullptr && !used.contains(&m) && sameSide(m, theirs[i]) && fits) {
                        counterpart[i] = &m;
                        used.insert(&m);
                    }
                }
            }
        }
        QStringList orderOurs;
        QStringList orderTheirs;
        for (std::size_t i = 0; i < theirs.size(); ++i) {
            const Member& their = theirs[i];
            const Member* our = counterpart[i];
            if (our == nullptr) {
                found << path + QStringLiteral(": no ") + name(their);
                continue;
            }
            orderTheirs << our->name;
            if (our->name != their.name) {
                found << path + QStringLiteral(": ") + name(their) + QStringLiteral(" is ") + name(*our);
            }
            if (our->form != their.form) {
                found << path + u'/' + our->name + QStringLiteral(": ") + our->form +
                             QStringLiteral(", not ") + their.form;
            }
            if (our->type == nullptr && their.type == nullptr && our->kind != their.kind) {
                found << path + u'/' + name(*our) + QStringLiteral(": ") + KindName(our->kind) +
                             QStringLiteral(", not ") + KindName(their.kind);
            }
            if (our->type != nullptr && their.type != nullptr) {
                Walk(*our->type, *their.type, path + u'/' + our->name);
            }
        }
        for (const Member& our : ours) {
            if (!used.contains(&our)) {
                found << path + QStringLiteral(": ") + name(our) + QStringLiteral(" only here");
            } else {
                orderOurs << our.name;
            }
        }
        if (orderOurs != orderTheirs) {
            found << path + QStringLiteral(": in another order");
        }
    }

    std::set<std::pair<const XmlBoundType*, const XmlBoundType*>> seen;
    QStringList found;
};

struct Para {
    const char* nazwa;
    const XmlBoundType& starsza;
    const XmlBoundType& nowsza;
    QStringList roznice;
};

class RozniceWersjiNFZTest : public ::testing::TestWithParam<Para> {};

TEST_P(RozniceWersjiNFZTest, TheOlderVersionDiffersOnlyWhereItIsKnownTo) {
    const Para& p = GetParam();
    QStringList found = Roznice().Of(p.starsza, p.nowsza, QStringLiteral("komunikat"));
    QStringList expected = p.roznice;
    found.sort();
    expected.sort();
    EXPECT_EQ(found.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

const QString kPoz7 = QStringLiteral("/komunikat/zestaw-swiadczen/dane-zestawu/swiadczenie/dane-swiadczenia");
const QString kRozl7 = kPoz7 + QStringLiteral("/nfz:pozycja-rozl/nfz:dane-poz-rozl");
const QString kPotw6 = QStringLiteral("/komunikat/potw-danych/potw-zest-swiad/potw-swiadcz");
const QString kLista7 = QStringLiteral("/komunikat/spraw-l-oczek/lista-oczek");
const QString kZmiana7 = kLista7 + QStringLiteral("/lista-osob-oczek/oczekujacy/lista/zmiana-kategorii-swb");

const Para kPary[] = {
    {"swx_7_5_0",
     swx_7_5_0::TXMLKomunikatSwiad7::Description(),
     swx_8_7_0::TXMLKomunikatSwiad_8_7_0::Description(),
     {QStringLiteral("/komunikat: no nfz:zestaw-wyk-bad-poz"), kPoz7 + QStringLiteral(": sesja is nfz:sesja"),
      kPoz7 + QStringLiteral(": pozycja-rozl is nfz:pozycja-rozl"),
      kPoz7 + QStringLiteral("/nfz:pozycja-rozl: pozycja-kor is nfz:pozycja-kor"),
      kPoz7 + QStringLiteral("/nfz:pozycja-rozl: dane-poz-rozl is nfz:dane-poz-rozl"),
      kRozl7 + QStringLiteral(": spo is nfz:spo"), kRozl7 + QStringLiteral(": oc is nfz:oc"),
      kRozl7 + QStringLiteral(": zgoda-plat is nfz:zgoda-plat"),
      kRozl7 + QStringLiteral(": chemioterapia is nfz:chemioterapia"),
      kRozl7 + QStringLiteral(": dod-dok is nfz:dod-dok"),
      kRozl7 + QStringLiteral(": umiej-wyk is nfz:umiej-wyk"),
      kRozl7 + QStringLiteral(": dializa is nfz:dializa"), kRozl7 + QStringLiteral(": poz is nfz:poz"),
      kRozl7 + QStringLiteral("/nfz:poz: efekty-programu is nfz:efekty-programu"),
      kRozl7 + QStringLiteral("/nfz:poz: opieka-srod is nfz:opieka-srod")}},
    {"swz_6_4_0",
     swz_6_4_0::TXMLKomunikatPotwSwiadcz::Description(),
     swz_8_7_0::TXMLKomunikatPotwSwiadcz_8_7_0::Description(),
     {QStringLiteral("/komunikat: no @obszar"),
      QStringLiteral("/komunikat/potw-danych/potw-zest-swiad: item, not list"),
      QStringLiteral("/komunikat/potw-danych: no nfz:potw-danych-zest-wyk-bad-poz"),
      kPotw6 + QStringLiteral(": potw-pozycji-rozl is nfz:potw-pozycji-rozl"),
      kPotw6 + QStringLiteral("/nfz:potw-pozycji-rozl: no @stat-wer-d-med")}},
    {"rumx_2_4",
     rumx_2_4::TXMLKomunikatRozliczen_2_4::Description(),
     rumx_2_5::TXMLKomunikatRozliczen_2_5::Description(),
     {QStringLiteral("/komunikat/umowa/szablon-rach/poz-umowy/wartosc-poz-dok/poz-umowy-wart/poz-zposp: no "
                     "@przyczyna-korekty")}},
    {"lox_7_2_0",
     lox_7_2_0::TXMLKomunikatKolejki_7_2_0::Description(),
     lox_7_3_0::TXMLKomunikatKolejki_7_3::Description(),
     {kLista7 + QStringLiteral("/@wersja: signed, not text"),
      kLista7 + QStringLiteral(": no dodatkowe-inf-dla-kom-doroslych"),
      kLista7 + QStringLiteral("/stat-listy-oczek/podzbior-ocz/@lb-oczekuj: signed, not text"),
      kLista7 + QStringLiteral("/stat-listy-oczek/podzbior-ocz/@rzecz-czas-oczek: signed, not text"),
      kLista7 + QStringLiteral("/stat-listy-oczek/podzbior-ocz/@lb-skreslonych-msc: signed, not text"),
      kLista7 + QStringLiteral("/stat-listy-oczek/podzbior-ocz/@lb-skreslonych-msc-wyk-s: signed, not text"),
      kLista7 + QStringLiteral("/stat-listy-oczek/podzbior-ocz/@lb-skreslonych-pol-wyk-s: signed, not text"),
      kLista7 + QStringLiteral("/stat-harm-przyjec/stat-kategorii-swb/@kategoria-swb: signed, not text"),
      kLista7 + QStringLiteral("/stat-harm-przyjec/stat-kategorii-swb/@lb-wpisanych: signed, not text"),
      kLista7 + QStringLiteral("/stat-harm-przyjec/stat-kategorii-swb/@lb-skreslonych-msc: signed, not text"),
      kLista7 +
          QStringLiteral("/stat-harm-przyjec/stat-kategorii-swb/@lb-skreslonych-msc-wyk-s: signed, not text"),
      kLista7 +
          QStringLiteral("/stat-harm-przyjec/stat-zmian-term/@lb-osob-ze-zmien-terminem: signed, not text"),
      kLista7 + QStringLiteral("/lista-osob-oczek/oczekujacy/@kategoria-swb-przed: signed, not text"),
      kZmiana7 + QStringLiteral(": no @kategoria-swb-przed"),
      kZmiana7 + QStringLiteral(": no @kategoria-swb-po"),
      kZmiana7 + QStringLiteral(": @kategorii-swb-przed only here"),
      kZmiana7 + QStringLiteral(": @kategorii-swb-po only here"),
      kLista7 +
          QStringLiteral("/lista-osob-skreslonych/skreslony/@kategoria-swb-po-skresl: signed, not text"),
      QStringLiteral("/komunikat/spraw-l-termin/lista-oczek-pierw-wolny-termin/@wersja: signed, not text")}},
};

INSTANTIATE_TEST_SUITE_P(Wersje, RozniceWersjiNFZTest, ::testing::ValuesIn(kPary),
                         [](const ::testing::TestParamInfo<Para>& info) {
                             return std::string(info.param.nazwa);
                         });

// The walk itself: a description that slipped shows as a difference no list holds.
TEST(RozniceWersjiNFZ, AKindOrNameThatSlippedIsFound) {
    static constexpr XmlBindingUnit unit{"u", XmlNumberRule::Strict};
    static constexpr XmlBoundItem leafA[] = {XmlAttributeItem("nr", XmlValueKind::Unsigned),
                                             XmlAttributeItem("nazwa")};
    static constexpr XmlBoundItem leafB[] = {XmlAttributeItem("nr", XmlValueKind::Signed),
                                             XmlAttributeItem("nazwa")};
    static constexpr XmlBoundType a{&unit, "A", nullptr, leafA};
    static constexpr XmlBoundType b{&unit, "B", nullptr, leafB};
    static constexpr XmlBoundItem rootA[] = {XmlListItem("poz", a), XmlAttributeItem("x")};
    static constexpr XmlBoundItem rootB[] = {XmlAttributeItem("x"), XmlListItem("nfz:poz", b),
                                             XmlAttributeItem("y")};
    static constexpr XmlBoundType ra{&unit, "RA", nullptr, rootA};
    static constexpr XmlBoundType rb{&unit, "RB", nullptr, rootB};
    QStringList found = Roznice().Of(ra, rb, QStringLiteral("k"));
    found.sort();
    EXPECT_EQ(found.join(u'\n').toStdString(),
              "/k/poz/@nr: unsigned, not signed\n/k: in another order\n/k: nfz:poz is poz\n/k: no @y");
}

} // namespace
