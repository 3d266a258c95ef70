#pragma once

#include "platform/xml/XmlBoundValue.h"

// Shapes that the KEDU element types of the certificate and of the cancellation share: each unit
// instantiates them with its own type tables, so that the handles of the two units stay types
// apart while their accessors are written once. A value is a property: p1().Get() reads it,
// p1().Set(value) writes it.

// A section holding the texts p1 ... pN (N up to 6).
template <const XmlBoundType& Typ, int N> class TKeduSekcja : public XmlBoundNode {
public:
    explicit TKeduSekcja(const XmlBoundNode& node) : XmlBoundNode(node, Typ) {}

    XmlBoundText p1() const { return {*this, "p1"}; }
    XmlBoundText p2() const requires(N >= 2) { return {*this, "p2"}; }
    XmlBoundText p3() const requires(N >= 3) { return {*this, "p3"}; }
    XmlBoundText p4() const requires(N >= 4) { return {*this, "p4"}; }
    XmlBoundText p5() const requires(N >= 5) { return {*this, "p5"}; }
    XmlBoundText p6() const requires(N >= 6) { return {*this, "p6"}; }
};

// The content element's attributes (ZUSZLA, ZUSAZLA).
template <const XmlBoundType& Typ> class TKeduTresc : public XmlBoundNode {
public:
    explicit TKeduTresc(const XmlBoundNode& node) : XmlBoundNode(node, Typ) {}

    XmlBoundValue<quint32> id_dokumentu() const { return {*this, "id_dokumentu"}; }
    XmlBoundValue<quint32> kolejnosc() const { return {*this, "kolejnosc"}; }
    XmlBoundText status_weryfikacji() const { return {*this, "status_weryfikacji"}; }
    XmlBoundText status_kontroli() const { return {*this, "status_kontroli"}; }
};

// The physician's identification block (identyfikacja.LK).
template <const XmlBoundType& Typ> class TKeduIdentyfikacjaLK : public XmlBoundNode {
public:
    explicit TKeduIdentyfikacjaLK(const XmlBoundNode& node) : XmlBoundNode(node, Typ) {}

    XmlBoundValue<quint32> id_LK_systemowy() const { return {*this, "id_LK_systemowy"}; }
    XmlBoundValue<quint32> id_LK_ZUS() const { return {*this, "id_LK_ZUS"}; }
};

// A handle of a type derived from Base's: Base's accessors over an element of the derived type.
template <class Base, const XmlBoundType& Typ> class TKeduPochodna : public Base {
public:
    explicit TKeduPochodna(const XmlBoundNode& node) : Base(XmlBoundNode::As(node, Typ)) {}
};

// The items that the two units' tables share (they name no child type).
namespace KeduPozycje {
inline constexpr XmlBoundItem P1P2[] = {XmlValueItem("p1"), XmlValueItem("p2")};
inline constexpr XmlBoundItem P1P3[] = {XmlValueItem("p1"), XmlValueItem("p2"), XmlValueItem("p3")};
inline constexpr XmlBoundItem DaneLK[] = {XmlValueItem("id_LK_systemowy", XmlValueKind::Unsigned),
                                          XmlValueItem("id_LK_ZUS", XmlValueKind::Unsigned)};
} // namespace KeduPozycje
