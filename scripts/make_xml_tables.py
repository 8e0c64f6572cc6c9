#!/usr/bin/env python3
"""Writes the embedded XML tables of assets/: the automatic attack and release models
("def_att.xml", "def_rel.xml") and the four link curves ("Knee_12.xml", "Q_12.xml",
"Ratio_12.xml", "Thresh_12.xml").

The files are written the way JUCE's XmlElement writes its default text format (XML declaration,
two-space indentation, attributes wrapped once a line's attributes pass 60 characters, CR LF line
ends), so that they read back and re-serialise byte for byte. Values are kept as the exact decimal
texts below, which are what the float values serialise to.

Regenerate with:  python3 scripts/make_xml_tables.py   (from anywhere; writes into assets/)
"""
import os

LINE_WRAP = 60
NEWLINE = "\r\n"


def element(tag, attributes=(), children=()):
    return (tag, list(attributes), list(children))


def write_element(out, node, indent):
    tag, attributes, children = node
    out.append(" " * indent + "<" + tag)
    attribute_indent = indent + len(tag) + 1
    line_length = 0
    for name, value in attributes:
        if line_length > LINE_WRAP:
            out.append(NEWLINE + " " * attribute_indent)
            line_length = 0
        text = ' %s="%s"' % (name, value)
        out.append(text)
        line_length += len(text)
    if children:
        out.append(">")
        for child in children:
            out.append(NEWLINE)
            write_element(out, child, indent + 2)
        out.append(NEWLINE + " " * indent + "</" + tag + ">")
    else:
        out.append("/>")


def document(root):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', NEWLINE, NEWLINE]
    write_element(out, root, 0)
    out.append(NEWLINE)
    return "".join(out)


def curve(points, handles):
    """points: (x, y) texts; handles: (x, y) texts, one per segment."""
    return element("Curve", children=[
        element("XY", children=[element("xySlider", [("x", x), ("y", y)]) for x, y in points]),
        element("V", children=[element("vSlider", [("x", x), ("y", y)]) for x, y in handles]),
    ])


def model(root_tag, rows, crossovers):
    return element(root_tag, children=[
        element("Bands", children=[
            element("Vals", list(zip(("main", "target", "peak", "rms", "mix"), row))) for row in rows]),
        element("CrossPoints", children=[
            element("Cross", [("val", val), ("fade", fade)]) for val, fade in crossovers]),
    ])


CROSSOVERS = [("140.0", "20.0"), ("500.0", "100.0"), ("3500.0", "300.0")]

TABLES = {
    "def_att.xml": model("Attack", [
        ("1150.00001706183", "150.0000021606684", "0.99", "0.99", "0.65"),
        ("600.0000088661909", "60.00000081956387", "0.98", "0.98", "0.33"),
        ("200.0000029057264", "20.00000022351742", "0.99", "0.99", "0.42"),
        ("165.0000023841858", "16.50000017136335", "1.0", "1.0", "0.35"),
    ], CROSSOVERS),
    "def_rel.xml": model("Release", [
        ("4000.000058859587", "830.0000116229057", "0.99", "0.4", "0.8200000000000001"),
        ("3000.000043958426", "460.0000061094761", "0.98", "0.47", "0.8100000000000001"),
        ("1500.000021606684", "230.000002682209", "0.99", "0.41", "0.74"),
        ("1000.000014156103", "115.0000009685755", "0.8200000000000001", "0.39", "1.0"),
    ], CROSSOVERS),
    "Knee_12.xml": curve(
        [("0.0", "0.5972851514816284"), ("0.4954128265380859", "0.4276017546653748"),
         ("0.747706413269043", "0.418552041053772"), ("0.9770642518997192", "0.2330317497253418"),
         ("1.0", "0.1244344115257263")],
        [("0.247706413269043", "0.5124435424804688"), ("0.6215596199035645", "0.4230768978595734"),
         ("0.8623853325843811", "0.3257918953895569"), ("0.9885321259498596", "0.1787330806255341"),
         ("1.0", "0.1244344115257263")]),
    "Thresh_12.xml": curve(
        [("0.0", "1.0"), ("0.5000000596046448", "0.9999998807907104"),
         ("0.7133027315139771", "0.9027149677276611"), ("0.9334862232208252", "0.4479637742042542"),
         ("0.9747706055641174", "0.4027149081230164"), ("1.0", "0.3257918357849121")],
        [("0.2500000298023224", "0.9999999403953552"), ("0.6066514253616333", "0.9513574838638306"),
         ("0.8233944773674011", "0.6753393411636353"), ("0.9541283845901489", "0.4253393411636353"),
         ("0.9873852729797363", "0.3642533719539642"), ("1.0", "0.6628959178924561")]),
    "Ratio_12.xml": curve(
        [("0.0", "0.0"), ("0.197247713804245", "0.01357465982437134"),
         ("0.3830274939537048", "0.07692307233810425"), ("0.5045871734619141", "0.3393665552139282"),
         ("0.5321100950241089", "0.5135746598243713"), ("0.6192660331726074", "0.6561086177825928"),
         ("0.9518347978591919", "0.766968309879303"), ("0.9587156176567078", "0.9909502267837524"),
         ("1.0", "0.9886878132820129")],
        [("0.0986238569021225", "0.006787329912185669"), ("0.2901375889778137", "0.04524886608123779"),
         ("0.4438073337078094", "0.2081448137760162"), ("0.5183486342430115", "0.4264706075191498"),
         ("0.5756880640983582", "0.5848416090011597"), ("0.7855504155158997", "0.7115384340286255"),
         ("0.9552751779556274", "0.8789592981338501"), ("0.9793578386306763", "0.9898190498352051"),
         ("1.0", "0.0")]),
    "Q_12.xml": curve(
        [("0.0", "1.0"), ("0.2110091745853424", "0.9773756265640259"),
         ("0.3325687944889069", "0.9117646813392639"), ("0.4954128563404083", "0.814479649066925"),
         ("0.5756880640983582", "0.6357465982437134"), ("0.8073394298553467", "0.3506787419319153"),
         ("1.0", "0.266968309879303")],
        [("0.1055045872926712", "0.9886878132820129"), ("0.2717889845371246", "0.9445701837539673"),
         ("0.4139908254146576", "0.8631221652030945"), ("0.5355504751205444", "0.7251131534576416"),
         ("0.6915137767791748", "0.4932126700878143"), ("0.9036697149276733", "0.3088235259056091"),
         ("1.0", "0.266968309879303")]),
}


def main():
    assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    os.makedirs(assets, exist_ok=True)
    for name, root in TABLES.items():
        with open(os.path.join(assets, name), "w", encoding="ascii", newline="") as f:
            f.write(document(root))


if __name__ == "__main__":
    main()
