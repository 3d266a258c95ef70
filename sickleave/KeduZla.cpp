#include "sickleave/KeduZla.h"

// The generated envelope and signature tables, held by the root's table below.
namespace KeduKopertaZla {
extern const XmlBoundType kTXMLOpisDokumentuTyp_str;
extern const XmlBoundType kTXMLDaneDokumentuTyp_str;
extern const XmlBoundType kTXMLSignatureType_ds;
} // namespace KeduKopertaZla

namespace KeduZla {

using namespace KeduPozycje;
constexpr XmlValueKind U = XmlValueKind::Unsigned;
constexpr XmlValueKind B = XmlValueKind::Boolean;

constinit const XmlBindingUnit Unit{"KEDU ZLA"};

constinit const XmlBoundType TXMLT_NZla_kedu{&Unit, "TXMLT_NZla_kedu", nullptr, P1P2};
constinit const XmlBoundType TXMLT_OkresZLA_kedu{&Unit, "TXMLT_OkresZLA_kedu", nullptr, P1P2};
constinit const XmlBoundType TXMLT_OpiekaZLA_kedu{&Unit, "TXMLT_OpiekaZLA_kedu", nullptr, P1P2};
constinit const XmlBoundType TXMLT_DPZLA_kedu{&Unit, "TXMLT_DPZLA_kedu", nullptr, P1P2};
constinit const XmlBoundType TXMLT_DLZLA_kedu{&Unit, "TXMLT_DLZLA_kedu", nullptr, P1P3};
constinit const XmlBoundType TXMLT_dane_LK_id_kedu{&Unit, "TXMLT_dane_LK_id_kedu", nullptr, DaneLK};

constexpr XmlBoundItem kDanePL[] = {XmlValueItem("id_PL_systemowy", U),
                                    XmlValueItem("id_PL_systemowy_status"), XmlValueItem("id_PL_ZUS", U),
                                    XmlValueItem("id_PL_ZUS_status")};
constinit const XmlBoundType TXMLT_dane_PL_id_kedu{&Unit, "TXMLT_dane_PL_id_kedu", nullptr, kDanePL};

constexpr XmlBoundItem kDaneUB[] = {XmlValueItem("id_UB_systemowy", U),
                                    XmlValueItem("id_UB_systemowy_status"), XmlValueItem("id_UB_ZUS", U),
                                    XmlValueItem("id_UB_ZUS_status")};
constinit const XmlBoundType TXMLT_dane_UB_id_kedu{&Unit, "TXMLT_dane_UB_id_kedu", nullptr, kDaneUB};

constexpr XmlBoundItem kDDZLA[] = {XmlSingleItem("p1", TXMLT_NZla_kedu), XmlValueItem("p2")};
constinit const XmlBoundType TXMLT_DDZLA_kedu{&Unit, "TXMLT_DDZLA_kedu", nullptr, kDDZLA};

// p1 is the PESEL: eleven digits, text (a 32-bit number would cut it).
constexpr XmlBoundItem kDIUZLA[] = {XmlValueItem("p1"), XmlValueItem("p2"), XmlValueItem("p3"),
                                    XmlValueItem("p4"), XmlValueItem("p5"), XmlValueItem("p6")};
constinit const XmlBoundType TXMLT_DIUZLA_kedu{&Unit, "TXMLT_DIUZLA_kedu", nullptr, kDIUZLA};

constexpr XmlBoundItem kDAUZLA[] = {XmlValueItem("p1"), XmlValueItem("p2"), XmlValueItem("p3"),
                                    XmlValueItem("p4"), XmlValueItem("p5")};
constinit const XmlBoundType TXMLT_DAUZLA_kedu{&Unit, "TXMLT_DAUZLA_kedu", nullptr, kDAUZLA};

constexpr XmlBoundItem kDONDPZLA[] = {XmlSingleItem("p1", TXMLT_OkresZLA_kedu),
                                      XmlSingleItem("p2", TXMLT_OkresZLA_kedu),
                                      XmlValueItem("p3"),
                                      XmlValueItem("p4"),
                                      XmlValueItem("p5"),
                                      XmlValueItem("p6"),
                                      XmlValueItem("p7"),
                                      XmlValueItem("p8"),
                                      XmlSingleItem("p9", TXMLT_OpiekaZLA_kedu)};
constinit const XmlBoundType TXMLT_DONDPZLA_kedu{&Unit, "TXMLT_DONDPZLA_kedu", nullptr, kDONDPZLA};

constexpr XmlBoundItem kPWDZLA[] = {XmlValueItem("p1"), XmlValueItem("p2"), XmlValueItem("p3"),
                                    XmlValueItem("p4"), XmlValueItem("p5"), XmlValueItem("p6")};
constinit const XmlBoundType TXMLT_PWDZLA_kedu{&Unit, "TXMLT_PWDZLA_kedu", nullptr, kPWDZLA};

// One row of the table per line, as the schema groups them.
// clang-format off
constexpr XmlBoundItem kDIZLA[] = {
    XmlValueItem("p1"), XmlValueItem("p2"), XmlValueItem("p3"),
    XmlSingleItem("p4", TXMLT_NZla_kedu), XmlSingleItem("p5", TXMLT_NZla_kedu),
    XmlValueItem("p6", B), XmlValueItem("p7", B), XmlValueItem("p8")};
// clang-format on
constinit const XmlBoundType TXMLT_DIZLA_kedu{&Unit, "TXMLT_DIZLA_kedu", nullptr, kDIZLA};

// clang-format off
constexpr XmlBoundItem kZLA[] = {
    XmlAttributeItem("id_dokumentu", U), XmlAttributeItem("kolejnosc", U),
    XmlAttributeItem("status_weryfikacji"), XmlAttributeItem("status_kontroli"),
    XmlSingleItem("identyfikacja.PL", TXMLT_dane_PL_id_kedu), XmlSingleItem("identyfikacja.UB", TXMLT_dane_UB_id_kedu),
    XmlSingleItem("identyfikacja.LK", TXMLT_dane_LK_id_kedu),
    XmlSingleItem("I", TXMLT_DDZLA_kedu), XmlSingleItem("II", TXMLT_DIUZLA_kedu),
    XmlSingleItem("III", TXMLT_DAUZLA_kedu), XmlSingleItem("IV", TXMLT_DONDPZLA_kedu),
    XmlSingleItem("V", TXMLT_DPZLA_kedu), XmlSingleItem("VI", TXMLT_PWDZLA_kedu),
    XmlSingleItem("VII", TXMLT_DLZLA_kedu), XmlSingleItem("VIII", TXMLT_DIZLA_kedu)};
// clang-format on
constinit const XmlBoundType TXMLT_ZLA_kedu{&Unit, "TXMLT_ZLA_kedu", nullptr, kZLA};

constexpr XmlBoundItem kTresc[] = {XmlValueItem("informacja")};
constinit const XmlBoundType TXMLTrescDokumentuTyp{&Unit, "TXMLTrescDokumentuTyp", &TXMLT_ZLA_kedu, kTresc};

constexpr XmlBoundItem kDokument[] = {
    XmlSingleItem("OpisDokumentu", KeduKopertaZla::kTXMLOpisDokumentuTyp_str),
    XmlSingleItem("DaneDokumentu", KeduKopertaZla::kTXMLDaneDokumentuTyp_str),
    XmlSingleItem("ZUSZLA", TXMLTrescDokumentuTyp),
    XmlSingleItem("Signature", KeduKopertaZla::kTXMLSignatureType_ds, "http://www.w3.org/2000/09/xmldsig#")};
constinit const XmlBoundType TXMLDokumentTyp{&Unit, "TXMLDokumentTyp", nullptr, kDokument};

} // namespace KeduZla
