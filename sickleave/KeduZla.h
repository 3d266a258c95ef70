#pragma once

#include "sickleave/KeduTypy.h"
#include "sickleave/bindings/kedu_koperta_zla_xbind.h"

// The binding of the KEDU sick-leave certificate (ZLA): the root type and the certificate content
// with its identification blocks and sections I to VIII. Each TXML... is the static table of an
// element type; each IXML... is the typed handle of an element of that type. The envelope
// (OpisDokumentu, DaneDokumentu) and the XML-Signature types are generated from their
// description (bindings/kedu_koperta_zla.xbind, namespace KeduKopertaZla); nothing in the
// programs reads or writes them through the binding, a signature being added at the level of the
// document object model. The cancellation (KeduAzla) declares types of the same names apart; a
// document is bound with the types of one unit only.
//
// Identifiers are text: II/p1 holds the insured person's PESEL (eleven digits) and VIII/p8 the
// facility's NIP (ten digits), neither of which a 32-bit number holds.
namespace KeduZla {

extern const XmlBindingUnit Unit;

extern const XmlBoundType TXMLDokumentTyp;
extern const XmlBoundType TXMLTrescDokumentuTyp;
extern const XmlBoundType TXMLT_ZLA_kedu;
extern const XmlBoundType TXMLT_dane_PL_id_kedu;
extern const XmlBoundType TXMLT_dane_UB_id_kedu;
extern const XmlBoundType TXMLT_dane_LK_id_kedu;
extern const XmlBoundType TXMLT_DDZLA_kedu;
extern const XmlBoundType TXMLT_NZla_kedu;
extern const XmlBoundType TXMLT_DIUZLA_kedu;
extern const XmlBoundType TXMLT_DAUZLA_kedu;
extern const XmlBoundType TXMLT_DONDPZLA_kedu;
extern const XmlBoundType TXMLT_OkresZLA_kedu;
extern const XmlBoundType TXMLT_OpiekaZLA_kedu;
extern const XmlBoundType TXMLT_DPZLA_kedu;
extern const XmlBoundType TXMLT_PWDZLA_kedu;
extern const XmlBoundType TXMLT_DLZLA_kedu;
extern const XmlBoundType TXMLT_DIZLA_kedu;

// The payer's and the insured person's blocks (identyfikacja.PL, identyfikacja.UB): a system
// identifier, its status, the ZUS identifier and its status, named by the block's table.
template <const XmlBoundType& Typ> class TIdentyfikacja : public XmlBoundNode {
public:
    explicit TIdentyfikacja(const XmlBoundNode& node) : XmlBoundNode(node, Typ) {}

    XmlBoundValue<quint32> IdSystemowy() const { return {*this, Typ.items[0].name}; }
    XmlBoundText IdSystemowyStatus() const { return {*this, Typ.items[1].name}; }
    XmlBoundValue<quint32> IdZUS() const { return {*this, Typ.items[2].name}; }
    XmlBoundText IdZUSStatus() const { return {*this, Typ.items[3].name}; }
};

// A certificate's series (p1) and number (p2).
using IXMLT_NZla_kedu = TKeduSekcja<TXMLT_NZla_kedu, 2>;

// Section I: the certificate's own series and number, and "ORYGINAŁ" or "KOPIA" (p2).
class IXMLT_DDZLA_kedu : public TKeduSekcja<TXMLT_DDZLA_kedu, 2> {
public:
    using TKeduSekcja::TKeduSekcja;

    IXMLT_NZla_kedu p1() const { return IXMLT_NZla_kedu(Child("p1")); }
};

// Section II: the insured person; p1 is the PESEL, p2 to p6 texts.
using IXMLT_DIUZLA_kedu = TKeduSekcja<TXMLT_DIUZLA_kedu, 6>;

using IXMLT_dane_PL_id_kedu = TIdentyfikacja<TXMLT_dane_PL_id_kedu>;
using IXMLT_dane_UB_id_kedu = TIdentyfikacja<TXMLT_dane_UB_id_kedu>;
using IXMLT_dane_LK_id_kedu = TKeduIdentyfikacjaLK<TXMLT_dane_LK_id_kedu>;
using IXMLT_OkresZLA_kedu = TKeduSekcja<TXMLT_OkresZLA_kedu, 2>;
using IXMLT_OpiekaZLA_kedu = TKeduSekcja<TXMLT_OpiekaZLA_kedu, 2>;
using IXMLT_DAUZLA_kedu = TKeduSekcja<TXMLT_DAUZLA_kedu, 5>;
using IXMLT_DPZLA_kedu = TKeduSekcja<TXMLT_DPZLA_kedu, 2>;
using IXMLT_PWDZLA_kedu = TKeduSekcja<TXMLT_PWDZLA_kedu, 6>;
using IXMLT_DLZLA_kedu = TKeduSekcja<TXMLT_DLZLA_kedu, 3>;

// Section IV: the periods, codes and the cared-for person.
class IXMLT_DONDPZLA_kedu : public XmlBoundNode {
public:
    explicit IXMLT_DONDPZLA_kedu(const XmlBoundNode& node) : XmlBoundNode(node, TXMLT_DONDPZLA_kedu) {}

    IXMLT_OkresZLA_kedu p1() const { return IXMLT_OkresZLA_kedu(Child("p1")); }
    IXMLT_OkresZLA_kedu p2() const { return IXMLT_OkresZLA_kedu(Child("p2")); }
    XmlBoundText p3() const { return {*this, "p3"}; }
    XmlBoundText p4() const { return {*this, "p4"}; }
    XmlBoundText p5() const { return {*this, "p5"}; }
    XmlBoundText p6() const { return {*this, "p6"}; }
    XmlBoundText p7() const { return {*this, "p7"}; }
    XmlBoundText p8() const { return {*this, "p8"}; }
    IXMLT_OpiekaZLA_kedu p9() const { return IXMLT_OpiekaZLA_kedu(Child("p9")); }
};

// Section VIII: dates, justification, related certificates and the flags.
class IXMLT_DIZLA_kedu : public XmlBoundNode {
public:
    explicit IXMLT_DIZLA_kedu(const XmlBoundNode& node) : XmlBoundNode(node, TXMLT_DIZLA_kedu) {}

    XmlBoundText p1() const { return {*this, "p1"}; }
    XmlBoundText p2() const { return {*this, "p2"}; }
    XmlBoundText p3() const { return {*this, "p3"}; }
    IXMLT_NZla_kedu p4() const { return IXMLT_NZla_kedu(Child("p4")); }
    IXMLT_NZla_kedu p5() const { return IXMLT_NZla_kedu(Child("p5")); }
    XmlBoundValue<bool> p6() const { return {*this, "p6"}; }
    XmlBoundValue<bool> p7() const { return {*this, "p7"}; }
    // The facility's NIP.
    XmlBoundText p8() const { return {*this, "p8"}; }
};

class IXMLT_ZLA_kedu : public TKeduTresc<TXMLT_ZLA_kedu> {
public:
    using TKeduTresc::TKeduTresc;

    IXMLT_dane_PL_id_kedu identyfikacja_PL() const {
        return IXMLT_dane_PL_id_kedu(Child("identyfikacja.PL"));
    }
    IXMLT_dane_UB_id_kedu identyfikacja_UB() const {
        return IXMLT_dane_UB_id_kedu(Child("identyfikacja.UB"));
    }
    IXMLT_dane_LK_id_kedu identyfikacja_LK() const {
        return IXMLT_dane_LK_id_kedu(Child("identyfikacja.LK"));
    }
    IXMLT_DDZLA_kedu I() const { return IXMLT_DDZLA_kedu(Child("I")); }
    IXMLT_DIUZLA_kedu II() const { return IXMLT_DIUZLA_kedu(Child("II")); }
    IXMLT_DAUZLA_kedu III() const { return IXMLT_DAUZLA_kedu(Child("III")); }
    IXMLT_DONDPZLA_kedu IV() const { return IXMLT_DONDPZLA_kedu(Child("IV")); }
    IXMLT_DPZLA_kedu V() const { return IXMLT_DPZLA_kedu(Child("V")); }
    IXMLT_PWDZLA_kedu VI() const { return IXMLT_PWDZLA_kedu(Child("VI")); }
    IXMLT_DLZLA_kedu VII() const { return IXMLT_DLZLA_kedu(Child("VII")); }
    IXMLT_DIZLA_kedu VIII() const { return IXMLT_DIZLA_kedu(Child("VIII")); }
};

// The certificate content: everything of TXMLT_ZLA_kedu and "informacja".
class IXMLTrescDokumentuTyp : public TKeduPochodna<IXMLT_ZLA_kedu, TXMLTrescDokumentuTyp> {
public:
    using TKeduPochodna::TKeduPochodna;

    XmlBoundText informacja() const { return {*this, "informacja"}; }
};

// The root KEDU; its naglowek.KEDU is written through the generic side.
class IXMLDokumentTyp : public XmlBoundNode {
public:
    explicit IXMLDokumentTyp(const XmlBoundNode& node) : XmlBoundNode(node, TXMLDokumentTyp) {}

    KeduKopertaZla::IXMLOpisDokumentuTyp_str OpisDokumentu() const {
        return KeduKopertaZla::IXMLOpisDokumentuTyp_str(Child("OpisDokumentu"));
    }
    KeduKopertaZla::IXMLDaneDokumentuTyp_str DaneDokumentu() const {
        return KeduKopertaZla::IXMLDaneDokumentuTyp_str(Child("DaneDokumentu"));
    }
    IXMLTrescDokumentuTyp ZUSZLA() const { return IXMLTrescDokumentuTyp(Child("ZUSZLA")); }
    // ds:Signature, in the XML-Signature namespace whatever the document's prefixes.
    KeduKopertaZla::IXMLSignatureType_ds Signature() const {
        return KeduKopertaZla::IXMLSignatureType_ds(Child("Signature"));
    }
};

} // namespace KeduZla
