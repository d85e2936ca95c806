#!/usr/bin/env python3
"""The Windows package as a user gets it.

The zip: its exact file list, the texts with CRLF line ends, the programs stripped and of the right
kind, and in Torvena.exe and torvena-data.exe the icon, the application manifest and the version
information. The installer: the wizard's pictures are the ones the build drew from the icon, not
NSIS's stock ones; run silently under Wine in a Wine prefix of its own, then the installed files,
the Start-menu shortcut and the uninstall entry, and the uninstaller's pictures; then the
uninstaller, run silently, and that it leaves nothing behind.

    windows_package_test.py --zip ZIP --setup SETUP.EXE --version 1.5 --readme README.txt --license LICENSE
                            --wizard-bitmap WIZARD.BMP --header-bitmap HEADER.BMP --makensis MAKENSIS
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import lzma
import time
import xml.etree.ElementTree as ElementTree
import zipfile

failures = []


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}", file=sys.stderr)


# --- PE files --------------------------------------------------------------------------------

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
SUBSYSTEM_GUI, SUBSYSTEM_CONSOLE = 2, 3


class PeFile:
    """The headers, sections and resources of a 64-bit PE file."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        if struct.unpack_from("<H", data, optional)[0] != 0x20B:
            raise ValueError("not a PE32+ (64-bit) file")
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        self.resource_rva = struct.unpack_from("<I", data, optional + 112 + 2 * 8)[0]
        self.sections = []
        for i in range(sections):
            entry = optional + optional_size + 40 * i
            name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
            size, rva, raw_size, raw = struct.unpack_from("<IIII", data, entry + 8)
            self.sections.append((name, rva, max(size, raw_size), raw))

    def offset(self, rva):
        for _, start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} is in no section")

    def resources(self):
        """{(type, id, language): bytes} for every resource with a numeric type and id."""
        found = {}
        if not self.resource_rva:
            return found
        base = self.offset(self.resource_rva)

        def entries(directory):
            named, numbered = struct.unpack_from("<HH", self.data, base + directory + 12)
            for i in range(named + numbered):
                key, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
                yield (None if key & 0x80000000 else key), target

        for rtype, names in entries(0):
            for rid, languages in entries(names & 0x7FFFFFFF):
                for language, leaf in entries(languages & 0x7FFFFFFF):
                    rva, size = struct.unpack_from("<II", self.data, base + leaf)
                    start = self.offset(rva)
                    if rtype is not None and rid is not None:
                        found[(rtype, rid, language)] = self.data[start:start + size]
        return found


def resource(resources, rtype, rid):
    """The resource of this type and id, whatever its language, or None."""
    matches = [data for (t, i, _), data in resources.items() if (t, i) == (rtype, rid)]
    return matches[0] if len(matches) == 1 else None


def icon_group(resources, gid):
    """[(width, height, bits per pixel, image bytes)] of an icon group; 256 is stored as 0."""
    group = resource(resources, RT_GROUP_ICON, gid)
    if group is None:
        return None
    _, kind, count = struct.unpack_from("<HHH", group, 0)
    icons = []
    for i in range(count):
        width, height, _, _, _, bits, _, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        icons.append((width or 256, height or 256, bits, resource(resources, RT_ICON, icon_id)))
    return icons if kind == 1 else None


def image_size(image):
    """Width and height of an icon image as its own header says: PNG or a DIB of twice the height."""
    if image[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack_from(">II", image, 16)
    width, height = struct.unpack_from("<ii", image, 4)
    return width, height // 2


def version_tree(data, position=0):
    """A VS_VERSIONINFO node as (key, value bytes, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, position)
    end = position + length
    key_end = position + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[position + 6:key_end].decode("utf-16-le")
    align = lambda p: (p + 3) & ~3
    start = align(key_end + 2)
    value_end = start + (value_length * 2 if kind == 1 else value_length)
    children = []
    child = align(value_end)
    while child < end:
        node, child_end = version_tree(data, child)
        children.append(node)
        child = align(child_end)
    # A text's length counts characters, its terminating NUL among them.
    return (key, data[start:min(value_end, end)], children), end


def local_name(element):
    return element.tag.rsplit("}", 1)[-1]


def check_manifest(name, text, expect_dpi, expect_systems=None):
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as e:
        fail(f"{name}: the manifest is no XML document: {e}")
        return
    elements = list(root.iter())
    levels = [e.get("level") for e in elements if local_name(e) == "requestedExecutionLevel"]
    if levels != ["asInvoker"]:
        fail(f"{name}: the manifest's requestedExecutionLevel is {levels}, not asInvoker")
    if expect_systems is None:
        expect_systems = expect_dpi
    if expect_systems:
        systems = {e.get("Id", "").lower() for e in elements if local_name(e) == "supportedOS"}
        wanted = {
            "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
            "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
            "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
            "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
        }
        if systems != wanted:
            fail(f"{name}: the manifest's supportedOS are {sorted(systems)}, not Windows 7 to 11")
    if not expect_dpi:
        return
    dependencies = [(e.get("name"), e.get("version")) for e in elements
                    if local_name(e) == "assemblyIdentity" and e.get("name", "").startswith("Microsoft.Windows")]
    if dependencies != [("Microsoft.Windows.Common-Controls", "6.0.0.0")]:
        fail(f"{name}: the manifest depends on {dependencies}, not on Common Controls 6.0.0.0")
    awareness = [(local_name(e), (e.text or "").strip()) for e in elements
                 if local_name(e) in ("dpiAware", "dpiAwareness")]
    if ("dpiAwareness", "PerMonitorV2, PerMonitor") not in awareness or ("dpiAware", "true/pm") not in awareness:
        fail(f"{name}: the manifest's DPI awareness is {awareness}")


# What each program's version information says of it besides the fields they share, and whether it
# has windows (Common Controls 6 and a DPI awareness in its manifest).
PROGRAM_RESOURCES = {
    "Torvena.exe": {"FileDescription": "Torvena", "InternalName": "Torvena", "windows": True},
    "torvena-data.exe": {"FileDescription": "Torvena: výpis a kontrola dátových súborov pretekov",
                         "InternalName": "torvena-data", "windows": False},
}


def check_program_resources(name, pe, version):
    """The icon, the manifest and the version information of one of the programs; its icons."""
    own = PROGRAM_RESOURCES[name]
    resources = pe.resources()
    icons = icon_group(resources, 1)  # IDI_TORVENA
    if icons is None:
        fail(f"{name} has no icon group with id 1 (IDI_TORVENA)")
    else:
        sizes = sorted(w for w, _, _, _ in icons)
        if sizes != [16, 24, 32, 48, 64, 256]:
            fail(f"{name}'s icon has the sizes {sizes}")
        for width, height, bits, image in icons:
            if image is None:
                fail(f"{name}'s {width}-pixel icon names an RT_ICON that is not there")
            elif image_size(image) != (width, height) or bits != 32:
                fail(f"{name}'s {width}x{height} icon is an image of {image_size(image)} with {bits} bits")

    manifest = resource(resources, RT_MANIFEST, 1)
    if manifest is None:
        fail(f"{name} has no manifest with id 1")
    else:
        check_manifest(name, manifest, expect_dpi=own["windows"], expect_systems=True)

    info = resource(resources, RT_VERSION, 1)
    if info is None:
        fail(f"{name} has no version information")
        return icons
    (key, fixed, children), _ = version_tree(info)
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed, 0)
    file_type = struct.unpack_from("<I", fixed, 36)[0]
    major, minor = (int(p) for p in version.split("."))
    quad = ((major << 16) | minor, 0)
    if key != "VS_VERSION_INFO" or signature != 0xFEEF04BD:
        fail(f"{name}'s version information starts with {key!r}, signature {signature:#x}")
    if (file_ms, file_ls) != quad or (product_ms, product_ls) != quad or file_type != 1:
        fail(f"{name}'s fixed version is {file_ms:#x}.{file_ls:#x}, product {product_ms:#x}.{product_ls:#x}, "
             f"type {file_type}; wanted {version}.0.0 of an application")
    blocks = {k: (v, c) for k, v, c in children}
    tables = blocks.get("StringFileInfo", (b"", []))[1]
    strings = {k: v.decode("utf-16-le").rstrip("\0") for t, _, c in tables if t.upper() == "041B04B0" for k, v, _ in c}
    wanted = {
        "CompanyName": "Torvena",
        "FileDescription": own["FileDescription"],
        "InternalName": own["InternalName"],
        "ProductName": "Torvena",
        "FileVersion": version,
        "ProductVersion": version,
        "OriginalFilename": name,
        "LegalCopyright": "Copyright © 2026 the Torvena developers",
        "Comments": "Prihlášky športového klubu na preteky",
    }
    for field, value in wanted.items():
        if strings.get(field) != value:
            fail(f"{name}'s version text {field} is {strings.get(field)!r}, not {value!r}")
    translations = [v for k, v, _ in blocks.get("VarFileInfo", (b"", []))[1] if k == "Translation"]
    if translations != [struct.pack("<HH", 0x041B, 1200)]:
        fail(f"{name}'s version Translation is {translations}, not Slovak (0x041B) in UTF-16 (1200)")
    return icons


# --- the zip ---------------------------------------------------------------------------------

PROGRAMS = {"Torvena.exe": SUBSYSTEM_GUI, "torvena-data.exe": SUBSYSTEM_CONSOLE}
TEXTS = ("README.txt", "LICENSE.txt")


def crlf_only(data):
    return data.count(b"\n") == data.count(b"\r\n") == data.count(b"\r")


def check_zip(path, args):
    """The zip's files, {name: bytes}, after checking them."""
    with zipfile.ZipFile(path) as archive:
        names = archive.namelist()
        files = {n: archive.read(n) for n in names}
    wanted = sorted([*PROGRAMS, *TEXTS])
    if sorted(names) != wanted:
        missing = sorted(set(wanted) - set(names))
        extra = sorted(set(names) - set(wanted))
        fail(f"the zip holds {sorted(names)}; missing {missing}, not wanted {extra}")

    with open(args.readme, encoding="utf-8") as f:
        readme = f.read().replace("@TORVENA_VERSION@", args.version)
    with open(args.license, encoding="utf-8") as f:
        license_text = f.read()
    expected_texts = {"README.txt": ("\ufeff" + readme, "utf-8-sig"), "LICENSE.txt": (license_text, "ascii")}
    for name, (text, encoding) in expected_texts.items():
        data = files.get(name)
        if data is None:
            continue
        if not crlf_only(data):
            fail(f"{name} has line ends other than CRLF")
        if encoding == "utf-8-sig" and not data.startswith(b"\xef\xbb\xbf"):
            fail(f"{name} does not start with the UTF-8 byte order mark")
        try:
            decoded = data.decode(encoding)
        except UnicodeDecodeError as e:
            fail(f"{name} is not {encoding}: {e}")
            continue
        if decoded.replace("\r\n", "\n").lstrip("\ufeff") != text.lstrip("\ufeff"):
            fail(f"{name} is not its source ({args.readme if name == 'README.txt' else args.license}) with CRLF")

    icons = {}
    for name, subsystem in PROGRAMS.items():
        data = files.get(name)
        if data is None:
            continue
        try:
            pe = PeFile(data)
        except ValueError as e:
            fail(f"{name} is no 64-bit Windows program: {e}")
            continue
        if pe.machine != 0x8664 or pe.subsystem != subsystem:
            fail(f"{name}: machine {pe.machine:#x}, subsystem {pe.subsystem}; wanted x86-64, subsystem {subsystem}")
        debug = [s for s, _, _, _ in pe.sections if s.startswith("/") or s.startswith(".debug")]
        if debug:
            fail(f"{name} carries debug sections {debug}; the package strips its programs")
        icons[name] = check_program_resources(name, pe, args.version)
    # Both programs show the same icon.
    if icons.get("Torvena.exe") and icons.get("torvena-data.exe") and \
            sorted(icons["Torvena.exe"]) != sorted(icons["torvena-data.exe"]):
        fail("torvena-data.exe's icon is not Torvena.exe's")
    return files


def check_installer_file(path):
    with open(path, "rb") as f:
        pe = PeFile(f.read())
    resources = pe.resources()
    manifest = resource(resources, RT_MANIFEST, 1)
    if manifest is None:
        fail("the installer has no manifest")
    else:
        check_manifest("the installer", manifest, expect_dpi=False)
    return resources


# --- the wizard's pictures ------------------------------------------------------------------

def nsis_data(data):
    """What an NSIS installer or uninstaller carries after its program (the script's header and the
    files, the pictures of its pages among them), decompressed; None when it is not one. The package
    is made with SetCompressor /SOLID lzma: one LZMA stream with its 5 bytes of properties."""
    signature = data.find(b"\xef\xbe\xad\xdeNullsoftInst")
    if signature < 4:
        return None
    start = signature - 4
    total = struct.unpack_from("<I", data, start + 24)[0]
    stream = data[start + 28:start + total]
    if len(stream) < 5:
        return None
    properties, dictionary = stream[0], struct.unpack_from("<I", stream, 1)[0]
    literal_context, rest = properties % 9, properties // 9
    filters = [{"id": lzma.FILTER_LZMA1, "lc": literal_context, "lp": rest % 5, "pb": rest // 5,
                "dict_size": dictionary}]
    try:
        return lzma.LZMADecompressor(format=lzma.FORMAT_RAW, filters=filters).decompress(stream[5:])
    except lzma.LZMAError:
        return None


def bitmap_format(data):
    """(width, height, bits per pixel, compression) of a Windows bitmap file, or None."""
    if data[:2] != b"BM" or len(data) < 54:
        return None
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    return width, abs(height), bits, compression


def stock_bitmaps(makensis):
    """{name: bytes} of the pictures NSIS brings (its Contrib/Graphics), found where makensis says
    its files are."""
    info = subprocess.run([makensis, "-HDRINFO"], capture_output=True, text=True).stdout
    folders = [d.split("=", 1)[1] for d in info.replace(" ", ",").split(",") if d.startswith("NSISDIR=")]
    found = {}
    for top in folders:
        for folder, _, names in os.walk(os.path.join(top, "Contrib", "Graphics")):
            for n in names:
                if n.lower().endswith(".bmp"):
                    with open(os.path.join(folder, n), "rb") as f:
                        found[os.path.relpath(os.path.join(folder, n), top)] = f.read()
    return found


class Pictures:
    """The wizard's pictures as the build drew them from the icon, and NSIS's own."""

    SIZES = {"wizard": (164, 314), "header": (150, 57)}

    def __init__(self, args):
        self.ours = {}
        for kind, path in (("wizard", args.wizard_bitmap), ("header", args.header_bitmap)):
            with open(path, "rb") as f:
                self.ours[kind] = f.read()
        self.stock = stock_bitmaps(args.makensis)
        if "Contrib/Graphics/Wizard/win.bmp" not in self.stock or "Contrib/Graphics/Header/nsis.bmp" not in self.stock:
            fail(f"NSIS's stock pictures were not found through {args.makensis} -HDRINFO: {sorted(self.stock)[:5]}")
        for kind, picture in self.ours.items():
            width, height = self.SIZES[kind]
            # The wizard shows uncompressed 24-bit bitmaps of its own size without scaling them.
            if bitmap_format(picture) != (width, height, 24, 0):
                fail(f"the {kind} picture is {bitmap_format(picture)}, not an uncompressed {width}x{height} "
                     f"bitmap of 24 bits")
            elif len(set(picture[54:])) < 16:
                fail(f"the {kind} picture holds hardly any colours: it does not show the icon")

    def check(self, name, program):
        data = nsis_data(program)
        if data is None:
            fail(f"{name} carries no NSIS data that could be read")
            return
        for kind, picture in self.ours.items():
            if picture not in data:
                fail(f"{name} does not carry the {kind} picture drawn from the icon")
        shown = sorted(n for n, picture in self.stock.items() if picture in data)
        if shown:
            fail(f"{name} carries NSIS's stock pictures {shown}")


# --- under Wine ------------------------------------------------------------------------------

UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Torvena"


class Wine:
    """Wine in a prefix of its own, with a home of its own: nothing outside the scratch folder."""

    def __init__(self, scratch):
        self.prefix = os.path.join(scratch, "prefix")
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        # Wine names Unix files, and reg.exe prints, in the locale's character set: UTF-8.
        self.env = dict(os.environ, WINEPREFIX=self.prefix, HOME=home, WINEDEBUG="-all", LC_ALL="C.UTF-8",
                        # no Mono or Gecko to install, no menu entries of the desktop for the shortcut
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.env.pop("XDG_DATA_HOME", None)
        self.env.pop("XDG_CONFIG_HOME", None)

    def run(self, *args, timeout=120):
        return subprocess.run(["wine", *args], env=self.env, capture_output=True, timeout=timeout)

    def environment(self):
        result = self.run("cmd", "/c", "set", timeout=180)
        text = result.stdout.decode("utf-8", "replace")
        return {k.upper(): v for k, _, v in (line.partition("=") for line in text.splitlines()) if v}

    def windows(self, unix_path):
        """A Unix path outside the prefix as Wine's drive Z: names it."""
        return "Z:" + os.path.abspath(unix_path).replace("/", "\\")

    def unix(self, windows_path):
        drive, _, rest = windows_path.partition(":\\")
        if drive.lower() == "z":
            return "/" + "/".join(rest.split("\\"))
        if drive.lower() != "c":
            raise ValueError(f"{windows_path} is not on drive C: or Z:")
        return os.path.join(self.prefix, "drive_c", *rest.split("\\"))

    def registry_values(self, key):
        """{name: (type, value)} of a key, or None when it does not exist."""
        result = self.run("reg", "query", key)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            fields = line.strip().split("    ", 2)
            if line.startswith("    ") and len(fields) >= 2 and fields[1].startswith("REG_"):
                values[fields[0]] = (fields[1], fields[2] if len(fields) == 3 else "")
        return values

    def exported(self, key):
        """The key as `reg export` writes it (UTF-16, every character as stored), or None."""
        path = os.path.join(self.prefix, "exported.reg")
        result = self.run("reg", "export", key, path, "/y")
        if result.returncode != 0 or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            text = f.read().decode("utf-16")
        os.remove(path)
        return text

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=60)


def shortcut_fields(data):
    """Target path, working folder, icon location and arguments of a .lnk file (MS-SHLLINK)."""
    if data[:4] != b"\x4c\0\0\0":
        raise ValueError("no shell link header")
    flags = struct.unpack_from("<I", data, 20)[0]
    position = 76
    if flags & 0x1:  # HasLinkTargetIDList
        position += 2 + struct.unpack_from("<H", data, position)[0]
    target = None
    if flags & 0x2:  # HasLinkInfo: the local path, in the system's code page
        size, _, info_flags, _, local_path = struct.unpack_from("<5I", data, position)
        if info_flags & 0x1:
            start = position + local_path
            target = data[start:data.index(b"\0", start)].decode("latin-1")
        position += size
    unicode = flags & 0x80
    strings = {}
    for flag, name in ((0x4, "name"), (0x8, "relative path"), (0x10, "working folder"),
                       (0x20, "arguments"), (0x40, "icon")):
        if flags & flag:
            count = struct.unpack_from("<H", data, position)[0]
            size = count * (2 if unicode else 1)
            raw = data[position + 2:position + 2 + size]
            # Wine counts the terminating NUL too.
            strings[name] = raw.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            position += 2 + size
    # The icon's index is in the header.
    icon_index = struct.unpack_from("<i", data, 56)[0]
    return target, strings.get("working folder"), strings.get("icon"), icon_index, strings.get("arguments")


def same_path(a, b):
    return a is not None and b is not None and a.lower() == b.lower()


# The verbs "Otvoriť v Torvene" and the argument the shell gives in each.
VERBS = {
    r"Software\Classes\Directory\shell\Torvena": "%1",
    r"Software\Classes\Directory\Background\shell\Torvena": "%V",
    r"Software\Classes\SystemFileAssociations\.dat\shell\Torvena": "%1",
}
SETTINGS_KEY = r"Software\Torvena"


def check_verbs(wine, folder, scratch):
    """The verbs' keys, and each verb's command, as the shell would run it on a race folder made by
    the installed data tool: Torvena starts in that folder (its window creates the entries file
    there, and nothing in the folder it was started from)."""
    program = folder + r"\Torvena.exe"
    commands = {}
    for key, argument in VERBS.items():
        values = wine.registry_values("HKCU\\" + key)
        command = wine.registry_values("HKCU\\" + key + r"\command")
        wanted = f'"{program}" "{argument}"'
        # reg query prints in the console's code page: the name's "ť" is read from an export.
        exported = wine.exported("HKCU\\" + key) or ""
        if values is None or '@="Otvoriť v Torvene"' not in exported.splitlines():
            fail(f"HKCU\\{key} is not the verb 'Otvoriť v Torvene': {values} {exported!r}")
        elif values.get("Icon", ("", ""))[1].lower() != f'"{program}",0'.lower():
            fail(f"the verb HKCU\\{key} shows the icon {values.get('Icon')}")
        if command is None or command.get("(Default)", ("", ""))[1].lower() != wanted.lower():
            fail(f"the verb HKCU\\{key} runs {command}, not {wanted}")
        else:
            commands[key] = command["(Default)"][1]
    race_file = wine.registry_values("HKCU\\" + r"Software\Classes\SystemFileAssociations\.dat\shell\Torvena")
    if race_file is not None and race_file.get("AppliesTo", ("", ""))[1] != 'System.FileName:="vd00.dat"':
        fail(f"the verb on .dat files applies to {race_file.get('AppliesTo')}, not to vd00.dat alone")
    if not os.environ.get("DISPLAY"):
        fail("no display: the verbs' commands cannot be run")
        return
    started_in = os.path.join(scratch, "started-in")
    os.makedirs(started_in)
    for n, (key, command) in enumerate(commands.items()):
        race = os.path.join(scratch, f"Preteky {n}, Žilina")
        made = wine.run(os.path.join(wine.unix(folder), "torvena-data.exe"), "sample", wine.windows(race))
        if made.returncode != 0 or not os.path.isfile(os.path.join(race, "vd00.dat")):
            fail(f"torvena-data.exe sample made no race: {made.stdout[:200]!r} {made.stderr[:200]!r}")
            return
        target = wine.windows(race)
        if key.endswith(r"\.dat\shell\Torvena"):
            target = wine.windows(os.path.join(race, "VD00.DAT" if n % 2 else "vd00.dat"))
        argument = command.split('" "', 1)[1].rstrip('"')
        words = [wine.unix(command.split('"')[1]), target if argument in ("%1", "%V") else argument]
        process = subprocess.Popen(["wine", *words], env=wine.env, cwd=started_in,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        entries = os.path.join(race, "odd_torvena.dat")
        deadline = time.monotonic() + 60
        while not os.path.isfile(entries) and process.poll() is None and time.monotonic() < deadline:
            time.sleep(0.1)
        if not os.path.isfile(entries):
            fail(f"the verb HKCU\\{key} run on {target} did not start Torvena in that folder "
                 f"(it ended with {process.poll()})")
        if os.listdir(started_in):
            fail(f"the verb HKCU\\{key} wrote {os.listdir(started_in)} into the folder it was started from")
        process.kill()
        process.wait()
        wine.close()


def check_installer_under_wine(setup, zip_files, version, pictures, scratch):
    wine = Wine(scratch)
    try:
        started = time.monotonic()
        env = wine.environment()
        missing = [v for v in ("LOCALAPPDATA", "APPDATA", "USERPROFILE") if v not in env]
        if missing:
            fail(f"Wine's environment lacks {missing}; wine cmd /c set printed {sorted(env)}")
            return
        print(f"a new Wine prefix in {time.monotonic() - started:.1f} s")

        started = time.monotonic()
        result = wine.run(setup, "/S")
        print(f"the silent installation in {time.monotonic() - started:.1f} s")
        if result.returncode != 0:
            fail(f"the installer /S ended with {result.returncode}: {result.stderr.decode(errors='replace')}")
            return

        folder = env["LOCALAPPDATA"] + r"\Programs\Torvena"
        unix_folder = wine.unix(folder)
        installed = sorted(os.listdir(unix_folder)) if os.path.isdir(unix_folder) else None
        wanted = sorted([*PROGRAMS, *TEXTS, "Uninstall.exe"])
        if installed != wanted:
            fail(f"{folder} holds {installed}, not {wanted}")
        for name, data in zip_files.items():
            path = os.path.join(unix_folder, name)
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    if f.read() != data:
                        fail(f"the installed {name} differs from the zip's")

        # The uninstaller's pages show the same pictures.
        uninstaller_file = os.path.join(unix_folder, "Uninstall.exe")
        if os.path.isfile(uninstaller_file):
            with open(uninstaller_file, "rb") as f:
                pictures.check("Uninstall.exe", f.read())

        link = env["APPDATA"] + r"\Microsoft\Windows\Start Menu\Programs\Torvena.lnk"
        unix_link = wine.unix(link)
        program = folder + r"\Torvena.exe"
        if not os.path.isfile(unix_link):
            fail(f"no Start-menu shortcut {link}")
        else:
            with open(unix_link, "rb") as f:
                target, working, icon, index, arguments = shortcut_fields(f.read())
            documents = env["USERPROFILE"] + r"\Documents"
            if not same_path(target, program):
                fail(f"the shortcut starts {target}, not {program}")
            if not same_path(icon, program) or index != 0:
                fail(f"the shortcut's icon is {icon},{index}, not {program},0")
            if not same_path(working, documents):
                fail(f"the shortcut starts Torvena in {working}, not in {documents}")
            if arguments != "--choose-folder":
                fail(f"the shortcut passes {arguments!r}, not '--choose-folder': the menu start would not ask")

        check_verbs(wine, folder, scratch)

        values = wine.registry_values("HKCU\\" + UNINSTALL_KEY)
        uninstaller = folder + r"\Uninstall.exe"
        wanted_values = {
            "DisplayName": ("REG_SZ", "Torvena"),
            "DisplayVersion": ("REG_SZ", version),
            "Publisher": ("REG_SZ", "Torvena"),
            "DisplayIcon": ("REG_SZ", program + ",0"),
            "InstallLocation": ("REG_SZ", folder),
            "UninstallString": ("REG_SZ", f'"{uninstaller}"'),
            "QuietUninstallString": ("REG_SZ", f'"{uninstaller}" /S'),
            "NoModify": ("REG_DWORD", "0x1"),
            "NoRepair": ("REG_DWORD", "0x1"),
        }
        if values is None:
            fail(f"no uninstall entry HKCU\\{UNINSTALL_KEY}")
        else:
            for name, (kind, value) in wanted_values.items():
                got = values.get(name)
                if got is None or got[0] != kind or got[1].lower() != value.lower():
                    fail(f"the uninstall entry's {name} is {got}, not {(kind, value)}")
            size = values.get("EstimatedSize", ("", "0"))
            if size[0] != "REG_DWORD" or int(size[1], 16) * 1024 < sum(len(d) for d in zip_files.values()):
                fail(f"the uninstall entry's EstimatedSize {size} is smaller than the installed files")
        if wine.registry_values("HKLM\\" + UNINSTALL_KEY) is not None:
            fail(f"the installer wrote HKLM\\{UNINSTALL_KEY}: it installs for the user alone")

        data_tool = os.path.join(unix_folder, "torvena-data.exe")
        if os.path.isfile(data_tool):
            result = wine.run(data_tool, "--help")
            if result.returncode != 0 or b"usage: torvena-data" not in result.stdout:
                fail(f"the installed torvena-data.exe --help ended with {result.returncode}: "
                     f"{result.stdout[:200]!r} {result.stderr[:200]!r}")

        # The uninstaller copies itself away and returns at once; the copy does the work.
        started = time.monotonic()
        result = wine.run(wine.unix(uninstaller), "/S")
        if result.returncode != 0:
            fail(f"Uninstall.exe /S ended with {result.returncode}: {result.stderr.decode(errors='replace')}")
            return
        deadline = started + 60
        while (os.path.exists(unix_folder) or os.path.exists(unix_link)) and time.monotonic() < deadline:
            time.sleep(0.1)
        print(f"the silent removal in {time.monotonic() - started:.1f} s")
        if os.path.exists(unix_folder):
            fail(f"{folder} is still there after the uninstaller, with {sorted(os.listdir(unix_folder))}")
        if os.path.exists(unix_link):
            fail(f"the shortcut {link} is still there after the uninstaller")
        if wine.registry_values("HKCU\\" + UNINSTALL_KEY) is not None:
            fail(f"the uninstall entry HKCU\\{UNINSTALL_KEY} is still there after the uninstaller")
        for key in VERBS:
            if wine.registry_values("HKCU\\" + key) is not None:
                fail(f"the verb HKCU\\{key} is still there after the uninstaller")
        if wine.registry_values("HKCU\\" + SETTINGS_KEY) is not None:
            fail(f"the program's settings HKCU\\{SETTINGS_KEY} are still there after the uninstaller")
    finally:
        wine.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("--zip", "--setup", "--version", "--readme", "--license", "--wizard-bitmap", "--header-bitmap",
                   "--makensis"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()

    for path in (args.zip, args.setup):
        if not os.path.isfile(path):
            print(f"FAIL: {path} is missing: make package-windows did not make it", file=sys.stderr)
            return 1
    zip_files = check_zip(args.zip, args)
    installer_resources = check_installer_file(args.setup)
    pictures = Pictures(args)
    with open(args.setup, "rb") as f:
        pictures.check("the installer", f.read())
    # The installer shows the program's own icon: the same images as Torvena.exe's.
    if "Torvena.exe" in zip_files:
        ours = icon_group(PeFile(zip_files["Torvena.exe"]).resources(), 1)
        groups = sorted({i for (t, i, _) in installer_resources if t == RT_GROUP_ICON})
        theirs = icon_group(installer_resources, groups[0]) if groups else None
        if ours and sorted(ours) != sorted(theirs or []):
            fail("the installer's icon is not Torvena's")

    scratch = tempfile.mkdtemp(prefix="torvena-package-test-")
    try:
        check_installer_under_wine(os.path.abspath(args.setup), zip_files, args.version, pictures, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    print("the zip, the installer and the uninstaller are complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
