#!/bin/bash
# Builds the Windows Installer package build/package/Pulsello.msi: Pulsello.exe from the
# windows preset, packed by wixl from package/pulsello.wxs, with the tables wixl cannot
# express added by msibuild, and both the program and the package signed when a certificate
# is given.
#
#   scripts/package.sh [--exe FILE] [--version X.Y.Z] [--output FILE]
#
#   --exe        package this Pulsello.exe instead of building one
#   --version    package under another version than the program's (tests make an older one)
#   --output     where the package goes (default build/package/Pulsello.msi)
#
# Signing, only when PULSELLO_SIGN_CERT is set:
#   PULSELLO_SIGN_CERT            the code-signing certificate (PEM or DER), or a PKCS#12
#                                 file (.pfx, .p12) that holds the key as well
#   PULSELLO_SIGN_KEY             its private key (PEM or DER); not needed with PKCS#12
#   PULSELLO_SIGN_PASSWORD        the key's password, if it has one
#   PULSELLO_SIGN_TIMESTAMP_URL   an RFC 3161 time-stamping server, if one is to be used
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

exe=
version=
output=$repo/build/package/Pulsello.msi
while [[ $# -gt 0 ]]; do
    case $1 in
    --exe)
        exe=$(realpath -m "${2:?--exe needs a value}")
        shift
        ;;
    --version)
        version=${2:?--version needs a value}
        shift
        ;;
    --output)
        output=$(realpath -m "${2:?--output needs a value}")
        shift
        ;;
    *)
        echo "usage: package.sh [--exe FILE] [--version X.Y.Z] [--output FILE]" >&2
        exit 64
        ;;
    esac
    shift
done
# Only now: the paths given are taken from where the script was started.
cd "$repo"

if [[ -z $exe ]]; then
    scripts/install-deps.sh
    cmake --preset windows >/dev/null
    cmake --build --preset windows --target Pulsello
    exe=$repo/build/windows/bin/Pulsello.exe
fi
if [[ ! -f $exe ]]; then
    echo "package: $exe is missing" >&2
    exit 1
fi
if [[ -z $version ]]; then
    # The program's own file version (VS_FIXEDFILEINFO, made from the project version in
    # CMakeLists.txt), so that the package can never carry another.
    version=$(python3 - "$exe" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = data.find(struct.pack("<I", 0xFEEF04BD))
if at < 0:
    sys.exit("package: " + sys.argv[1] + " has no version resource")
ms, ls = struct.unpack_from("<II", data, at + 8)
print(f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}")
PY
)
fi
# Windows Installer compares only major.minor.build, within these limits.
if ! [[ $version =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)$ ]] || ((BASH_REMATCH[1] > 255 ||
    BASH_REMATCH[2] > 255 || BASH_REMATCH[3] > 65535)); then
    echo "package: '$version' is no package version (major.minor.build, at most 255.255.65535)" >&2
    exit 1
fi

mkdir -p "$(dirname "$output")"
stage=$(mktemp -d "$(dirname "$output")/stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cp "$exe" "$stage/Pulsello.exe"
# The position file is installed empty, so that it can carry a permission of its own that
# lets standard users write it: the keypad only ever writes it, and a standard user may not
# create files in a folder under Program Files.
: >"$stage/Pulsello.ini"

sign() { # in out
    local args=(sign -h sha256 -n Pulsello)
    if [[ -z ${PULSELLO_SIGN_KEY:-} && $PULSELLO_SIGN_CERT =~ \.(pfx|p12)$ ]]; then
        args+=(-pkcs12 "$PULSELLO_SIGN_CERT")
    else
        args+=(-certs "$PULSELLO_SIGN_CERT" -key "${PULSELLO_SIGN_KEY:?PULSELLO_SIGN_KEY names no key}")
    fi
    if [[ -n ${PULSELLO_SIGN_TIMESTAMP_URL:-} ]]; then
        args+=(-ts "$PULSELLO_SIGN_TIMESTAMP_URL")
    fi
    if [[ -n ${PULSELLO_SIGN_PASSWORD:-} ]]; then
        # Through a pipe, never as an argument: command lines are visible to every user and
        # end up in build logs.
        osslsigncode "${args[@]}" -readpass <(printf '%s' "$PULSELLO_SIGN_PASSWORD") \
            -in "$1" -out "$2" >/dev/null
    else
        osslsigncode "${args[@]}" -in "$1" -out "$2" >/dev/null
    fi
}

signing=0
if [[ -n ${PULSELLO_SIGN_CERT:-} ]]; then
    signing=1
    sign "$stage/Pulsello.exe" "$stage/Pulsello.signed.exe"
    mv "$stage/Pulsello.signed.exe" "$stage/Pulsello.exe"
fi

msi=$stage/Pulsello.msi
# wixl finds the files the source names only relative to its working folder.
(cd "$stage" && wixl --arch x64 -D Version="$version" -o "$msi" "$repo/package/pulsello.wxs")

# What wixl cannot express, as queries in package/tables.sql.
upgrade_code=$(msiinfo export "$msi" Property | sed -n 's/^UpgradeCode\t//p' | tr -d '\r')
while IFS= read -r query; do
    [[ -z $query || $query == \#* ]] && continue
    query=${query//@VERSION@/$version}
    query=${query//@UPGRADE_CODE@/$upgrade_code}
    if ! msibuild "$msi" -q "$query" >/dev/null 2>&1; then
        echo "package: msibuild failed on: $query" >&2
        exit 1
    fi
done <package/tables.sql

if [[ $signing -eq 1 ]]; then
    sign "$msi" "$stage/Pulsello.signed.msi"
    mv "$stage/Pulsello.signed.msi" "$msi"
fi
mv "$msi" "$output"
echo "package: $output (version $version$([[ $signing -eq 1 ]] && echo ", signed"))"
