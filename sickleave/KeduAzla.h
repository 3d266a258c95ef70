#pragma once

#include "sickleave/KeduTypy.h"
#include "sickleave/bindings/kedu_koperta_azla_xbind.h"

// The binding of the KEDU cancellation of a sick-leave certificate (AZLA). Its types carry the
// names of the certificate's (KeduZla) but are types of their own: a cancellation is bound only
// with these, and a handle of one unit never takes an element of the other. The envelope and
// XML-Signature types are the certificate's declared again (KeduKopertaAzla, generated from
// bindings/kedu_koperta_azla.xbind).
namespace KeduAzla {

extern const XmlBindingUnit Unit;

extern const XmlBoundType TXMLDokumentTyp;
extern const XmlBoundType TXMLTrescDokumentuTyp;
extern const XmlBoundType TXMLT_AZLA_kedu;
extern const XmlBoundType TXMLT_dane_LK_id_kedu;
extern const XmlBoundType TXMLT_DLZLA_kedu;
extern const XmlBoundType TXMLT_DAZLA_kedu;
extern const XmlBoundType TXMLT_NZla_kedu;
extern const XmlBoundType TXMLT_UAZLA_kedu;

using IXMLT_dane_LK_id_kedu = TKeduIdentyfikacjaLK<TXMLT_dane_LK_id_kedu>;
// Section I: the physician.
using IXMLT_DLZLA_kedu = TKeduSekcja<TXMLT_DLZLA_kedu, 3>;
// The cancelled certificate's series (p1) and number (p2).
using IXMLT_NZla_kedu = TKeduSekcja<TXMLT_NZla_kedu, 2>;
// The reason: its code (p1) and text (p2).
using IXMLT_UAZLA_kedu = TKeduSekcja<TXMLT_UAZLA_kedu, 2>;

// Section II: the cancelled certificate, the reason and the date (p3).
class IXMLT_DAZLA_kedu : public TKeduSekcja<TXMLT_DAZLA_kedu, 3> {
public:
    using TKeduSekcja::TKeduSekcja;

    IXMLT_NZla_kedu p1() const { return IXMLT_NZla_kedu(Child("p1")); }
    IXMLT_UAZLA_kedu p2() const { return IXMLT_UAZLA_kedu(Child("p2")); }
};

class IXMLT_AZLA_kedu : public TKeduTresc<TXMLT_AZLA_kedu> {
public:
    explicit IXMLT_AZLA_kedu(const XmlBoundNode& node) : TKeduTresc(node) {}

    IXMLT_dane_LK_id_kedu identyfikacja_LK() const {
        return IXMLT_dane_LK_id_kedu(Child("identyfikacja.LK"));
    }
    IXMLT_DLZLA_kedu I() const { return IXMLT_DLZLA_kedu(Child("I")); }
    IXMLT_DAZLA_kedu II() const { return IXMLT_DAZLA_kedu(Child("II")); }
};

// The cancellation content adds nothing to TXMLT_AZLA_kedu.
using IXMLTrescDokumentuTyp = TKeduPochodna<IXMLT_AZLA_kedu, TXMLTrescDokumentuTyp>;

class IXMLDokumentTyp : public XmlBoundNode {
public:
    explicit IXMLDokumentTyp(const XmlBoundNode& node) : XmlBoundNode(node, TXMLDokumentTyp) {}

    KeduKopertaAzla::IXMLOpisDokumentuTyp_str OpisDokumentu() const {
        return KeduKopertaAzla::IXMLOpisDokumentuTyp_str(Child("OpisDokumentu"));
    }
    KeduKopertaAzla::IXMLDaneDokumentuTyp_str DaneDokumentu() const {
        return KeduKopertaAzla::IXMLDaneDokumentuTyp_str(Child("DaneDokumentu"));
    }
    IXMLTrescDokumentuTyp ZUSAZLA() const { return IXMLTrescDokumentuTyp(Child("ZUSAZLA")); }
    KeduKopertaAzla::IXMLSignatureType_ds Signature() const {
        return KeduKopertaAzla::IXMLSignatureType_ds(Child("Signature"));
    }
};

} // namespace KeduAzla
