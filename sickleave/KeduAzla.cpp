#include "sickleave/KeduAzla.h"

namespace KeduKopertaAzla {
extern const XmlBoundType kTXMLOpisDokumentuTyp_str;
extern const XmlBoundType kTXMLDaneDokumentuTyp_str;
extern const XmlBoundType kTXMLSignatureType_ds;
} // namespace KeduKopertaAzla

namespace KeduAzla {

constinit const XmlBindingUnit Unit{"KEDU AZLA"};

using namespace KeduPozycje;

constinit const XmlBoundType TXMLT_NZla_kedu{&Unit, "TXMLT_NZla_kedu", nullptr, P1P2};
constinit const XmlBoundType TXMLT_UAZLA_kedu{&Unit, "TXMLT_UAZLA_kedu", nullptr, P1P2};
constinit const XmlBoundType TXMLT_DLZLA_kedu{&Unit, "TXMLT_DLZLA_kedu", nullptr, P1P3};
constinit const XmlBoundType TXMLT_dane_LK_id_kedu{&Unit, "TXMLT_dane_LK_id_kedu", nullptr, DaneLK};

constexpr XmlBoundItem kDAZLA[] = {XmlSingleItem("p1", TXMLT_NZla_kedu),
                                   XmlSingleItem("p2", TXMLT_UAZLA_kedu), XmlValueItem("p3")};
constinit const XmlBoundType TXMLT_DAZLA_kedu{&Unit, "TXMLT_DAZLA_kedu", nullptr, kDAZLA};

constexpr XmlBoundItem kAZLA[] = {XmlAttributeItem("id_dokumentu", XmlValueKind::Unsigned),
                                  XmlAttributeItem("kolejnosc", XmlValueKind::Unsigned),
                                  XmlAttributeItem("status_weryfikacji"),
                                  XmlAttributeItem("status_kontroli"),
                                  XmlSingleItem("identyfikacja.LK", TXMLT_dane_LK_id_kedu),
                                  XmlSingleItem("I", TXMLT_DLZLA_kedu),
                                  XmlSingleItem("II", TXMLT_DAZLA_kedu)};
constinit const XmlBoundType TXMLT_AZLA_kedu{&Unit, "TXMLT_AZLA_kedu", nullptr, kAZLA};

// The cancellation content adds no item of its own.
constinit const XmlBoundType TXMLTrescDokumentuTyp{&Unit, "TXMLTrescDokumentuTyp", &TXMLT_AZLA_kedu, {}};

constexpr XmlBoundItem kDokument[] = {
    XmlSingleItem("OpisDokumentu", KeduKopertaAzla::kTXMLOpisDokumentuTyp_str),
    XmlSingleItem("DaneDokumentu", KeduKopertaAzla::kTXMLDaneDokumentuTyp_str),
    XmlSingleItem("ZUSAZLA", TXMLTrescDokumentuTyp),
    XmlSingleItem("Signature", KeduKopertaAzla::kTXMLSignatureType_ds, "http://www.w3.org/2000/09/xmldsig#")};
constinit const XmlBoundType TXMLDokumentTyp{&Unit, "TXMLDokumentTyp", nullptr, kDokument};

} // namespace KeduAzla
