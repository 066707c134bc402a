"""The menu package made by qvcm in the stand-in host, read back with the
standard library's zip and XML readers.

Arguments: the cadhost program, the plug-in, the folder of the sample
layouts. Exits non-zero with a message on the first fault."""

import os
import random
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

PARTS = ["WorkspaceRoot.cui", "PopMenuRoot.cui", "ToolbarRoot.cui", "RibbonRoot.cui",
         "MenuGroup.cui", "Menu_Package_Info.xml", "[Content_Types].xml"]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run_host(cadhost, plugin, folder, expressions):
    command = [cadhost, "--plugin", plugin]
    for expression in expressions:
        command += ["--eval", expression]
    done = subprocess.run(command, cwd=folder, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        fail("cadhost ended with %d: %s" % (done.returncode, done.stderr))
    return done.stdout.split("\n")[:-1]


def image_bytes(size):
    """A PNG signature, then bytes that do not compress, size in all."""
    return (b"\x89PNG\r\n\x1a\n" + random.Random(size).randbytes(size))[:size]


def lisp_text(path):
    return '"' + path.replace("\\", "\\\\").replace('"', '\\"') + '"'


def qvcm(data, template, output):
    layouts = " ".join(lisp_text(os.path.join(data, name))
                       for name in ("menu.txt", "toolbar.txt", "ribbon.txt"))
    return "(qvcm 1 230000 %s %s %s \"light\" T nil 1)" % (layouts, lisp_text(template),
                                                             lisp_text(output))


def main():
    cadhost, plugin, data = sys.argv[1:4]
    with tempfile.TemporaryDirectory(prefix="sorvan-cuix-") as folder:
        template = os.path.join(folder, "template.cuix")
        # Images as real templates hold them, of 50 bytes to 2 MiB.
        template_entries = {"SRN_16_pt_insert_light.png": image_bytes(50),
                            "SRN_24_pt_insert_light.png": image_bytes(4096),
                            "SRN_32_pt_insert_light.png": image_bytes(2 << 20)}
        with zipfile.ZipFile(template, "w", zipfile.ZIP_DEFLATED) as archive:
            for name, content in template_entries.items():
                archive.writestr(name, content)
            archive.writestr("MenuGroup.cui", b"stale part")
        output = os.path.join(folder, "menu.cuix")
        names = lisp_text(os.path.join(data, "names.txt"))

        # A missing template gives nil and keeps the old output; an output
        # without a folder goes to the host's current folder.
        old = os.path.join(folder, "old.cuix")
        with open(old, "wb") as stale:
            stale.write(b"old package")
        answers = run_host(cadhost, plugin, folder,
                           ["(qvlm %s 1)" % names,
                            qvcm(data, os.path.join(folder, "none.cuix"), old),
                            qvcm(data, template, output), qvcm(data, template, "here.cuix"),
                            qvcm(data, os.path.join(data, "zip64-template.cuix"), "zip64.cuix")])
        if answers != ["nil", "nil", "T", "T", "T"]:
            fail("qvlm and qvcm answered %r" % answers)
        left = sorted(os.listdir(folder))
        if left != ["here.cuix", "menu.cuix", "old.cuix", "template.cuix", "zip64.cuix"]:
            fail("the folder holds %r" % left)
        # A template in the ZIP64 form keeps its images too.
        with zipfile.ZipFile(os.path.join(folder, "zip64.cuix")) as archive:
            for name in ("SRN_1_light.png", "SRN_16_light.png"):
                with open(os.path.join(data, name), "rb") as image:
                    if archive.read(name) != image.read():
                        fail("the ZIP64 template's %s changed" % name)
            if sorted(archive.namelist()) != sorted(["SRN_1_light.png", "SRN_16_light.png"] + PARTS):
                fail("zip64.cuix holds %r" % archive.namelist())
        if open(old, "rb").read() != b"old package":
            fail("the old package changed")
        with zipfile.ZipFile(os.path.join(folder, "here.cuix")) as archive:
            if len(archive.namelist()) != len(template_entries) + len(PARTS):
                fail("here.cuix holds %r" % archive.namelist())

        with zipfile.ZipFile(output) as archive:
            if archive.testzip() is not None:
                fail("a damaged entry: " + archive.testzip())
            names_in_zip = archive.namelist()
            if len(names_in_zip) != len(set(names_in_zip)):
                fail("entries twice: %r" % names_in_zip)
            if sorted(names_in_zip) != sorted(list(template_entries) + PARTS):
                fail("entries %r" % names_in_zip)
            for name, content in template_entries.items():
                if archive.read(name) != content:
                    fail("the template's %s changed" % name)
            for name in PARTS:
                ElementTree.fromstring(archive.read(name))
            info = ElementTree.fromstring(archive.read("Menu_Package_Info.xml"))
            listed = [part.get("PartData_Name") for part in info]
            if listed[-6:] != ["/" + name for name in PARTS[:6]]:
                fail("the package information lists %r" % listed)
            help_macro = ElementTree.fromstring(archive.read("MenuGroup.cui")).find(
                ".//MenuMacro[@UID='ID_SRNHELP']/Macro")
            if help_macro.find("Name").text != "Help & <info>" or \
                    help_macro.find("Command").text != '^C^C_SRNHELP <x> & "y"':
                fail("the escaped texts read back as %r, %r" %
                     (help_macro.find("Name").text, help_macro.find("Command").text))
    print("menu package checked")


main()
