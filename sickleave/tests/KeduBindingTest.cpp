#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "sickleave/KeduAzla.h"
#include "sickleave/KeduZla.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace {

const QString kKed = QStringLiteral("http://www.zus.pl/2015/KED_ZLA_1");

QStringList Tags(const XmlBoundNode& node) {
    QStringList tags;
    for (const XmlNode& child : node.Node().ChildElements())
        tags << child.LocalName();
    return tags;
}

// The handles of the two units are types apart, whatever their names.
static_assert(!std::is_same_v<KeduZla::IXMLT_NZla_kedu, KeduAzla::IXMLT_NZla_kedu>);
static_assert(!std::is_same_v<KeduZla::IXMLTrescDokumentuTyp, KeduAzla::IXMLTrescDokumentuTyp>);

} // namespace

TEST(KeduBinding, TheCertificateIsBuiltInTheOrderOfAccess) {
    XmlDocument d;
    KeduZla::IXMLDokumentTyp root(GetDocBinding(d, QStringLiteral("KEDU"), KeduZla::TXMLDokumentTyp, kKed));
    root.AddChild(QStringLiteral("naglowek.KEDU"));
    KeduZla::IXMLTrescDokumentuTyp tresc = root.ZUSZLA();
    EXPECT_EQ(Tags(root), (QStringList{"naglowek.KEDU", "ZUSZLA"}));

    EXPECT_FALSE(tresc.Node().HasAttribute(QStringLiteral("status_kontroli")));
    EXPECT_EQ(tresc.status_kontroli().Get(), QString());
    EXPECT_TRUE(tresc.Node().HasAttribute(QStringLiteral("status_kontroli")));

    tresc.III().p2().Set(QStringLiteral("Łódź"));
    tresc.III().p1().Set(QStringLiteral("90001"));
    EXPECT_EQ(Tags(tresc.III()), (QStringList{"p2", "p1"}));

    tresc.VIII().p6().Set(true);
    tresc.VIII().p8().Set(0u);
    EXPECT_EQ(tresc.VIII().FindChild(QStringLiteral("p6")).Node().Text(), QStringLiteral("true"));
    EXPECT_EQ(tresc.VIII().FindChild(QStringLiteral("p8")).Node().Text(), QStringLiteral("0"));
    EXPECT_TRUE(tresc.VIII().p6().Get());

    const KeduZla::IXMLT_OkresZLA_kedu okres = tresc.IV().p1();
    EXPECT_EQ(tresc.IV().p1(), okres);
    EXPECT_EQ(tresc.IV().Node().FindChildren(QStringLiteral("p1")).size(), 1u);

    // PESEL does not fit the declared unsigned type: written as text, its read is cut to 32 bits.
    tresc.II().AddChild(QStringLiteral("p1")).SetNodeText(QStringLiteral("85010112345"));
    EXPECT_EQ(tresc.II().p1().Get(), quint32(85010112345ull & 0xFFFFFFFFu));
    tresc.informacja().Set(QStringLiteral("x"));
    EXPECT_EQ(Tags(tresc), (QStringList{"III", "VIII", "IV", "II", "informacja"}));

    const QByteArray text = d.ToUtf8();
    EXPECT_FALSE(text.contains("xmlns=\"\"")) << text.constData();
    for (const XmlNode& node : d.XPathNodes(QStringLiteral("//*")))
        EXPECT_EQ(node.NamespaceUri(), kKed) << node.LocalName().toStdString();
}

TEST(KeduBinding, TheCancellationHasItsOwnTypes) {
    XmlDocument d;
    KeduAzla::IXMLDokumentTyp root(GetDocBinding(d, QStringLiteral("KEDU"), KeduAzla::TXMLDokumentTyp, kKed));
    KeduAzla::IXMLTrescDokumentuTyp tresc = root.ZUSAZLA();
    EXPECT_EQ(Tags(root), (QStringList{"ZUSAZLA"}));
    tresc.II().p2().p1().Set(QStringLiteral("1"));
    EXPECT_EQ(Tags(tresc), (QStringList{"II"}));
    EXPECT_EQ(Tags(tresc.II()), (QStringList{"p2"}));
    EXPECT_EQ(Tags(tresc.II().p2()), (QStringList{"p1"}));
    EXPECT_THROW(tresc.ReadText("informacja"), EKvnError);

    // An element of one unit never binds with the other's handles.
    EXPECT_THROW(KeduZla::IXMLTrescDokumentuTyp{tresc}, EKvnError);
    XmlDocument zla;
    KeduZla::IXMLDokumentTyp certyfikat(
        GetDocBinding(zla, QStringLiteral("KEDU"), KeduZla::TXMLDokumentTyp, kKed));
    EXPECT_THROW(KeduAzla::IXMLT_NZla_kedu{certyfikat.ZUSZLA().I().p1()}, EKvnError);

    // The envelope and the signature stay plain nodes of the generic side.
    const XmlBoundNode podpis = root.AddChild(QStringLiteral("Signature"));
    EXPECT_EQ(podpis.Type(), nullptr);
    EXPECT_EQ(root.FindChild(QStringLiteral("Signature")), podpis);
}
