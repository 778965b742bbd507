#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metainfo, builds the Debian package from a
# built tree, and checks its dependencies, its files, and that its programs run once
# unpacked into a scratch root.
# Usage: check-package.sh SOURCE-DIR BUILD-DIR
set -euo pipefail
src=$1 build=$2
id=io.github.vexa.Qirvo
fail() { echo "FAIL: $*" >&2; exit 1; }

desktop-file-validate "$src/packaging/$id.desktop"
appstreamcli validate --no-net "$src/packaging/$id.metainfo.xml"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/qirvo_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libcurl3-gnutls qt6-qpa-plugins fonts-arphic-uming fonts-wqy-microhei \
  libloc1 libloc-database libmaxminddb0 libc-ares2 iso-codes; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in fcitx5-frontend-qt6 qt6-wayland; do
  [[ $recommends == *"$wanted"* ]] || fail "Recommends lacks $wanted: $recommends"
done

files=$(dpkg-deb -c "$deb")
for path in ./usr/bin/qirvo ./usr/bin/qirvo-query ./usr/bin/qirvo-services \
            ./usr/share/man/man1/qirvo.1.gz ./usr/share/man/man1/qirvo-query.1.gz \
            ./usr/share/man/man1/qirvo-services.1.gz ./usr/share/doc/qirvo/copyright \
            ./usr/share/bash-completion/completions/qirvo-query \
            "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
            "./usr/share/icons/hicolor/48x48/apps/$id.png" \
            "./usr/share/icons/hicolor/scalable/apps/$id.svg"; do
  grep -qF " $path" <<<"$files" || fail "package lacks $path"
done

dpkg-deb -x "$deb" "$work/root"
# Every Exec line, the entry's and its actions', names an installed program.
while read -r exec_line; do
  program=${exec_line#Exec=}
  [ -x "$work/root/usr/bin/${program%% *}" ] || fail "the launcher's $exec_line is not installed"
done < <(grep '^Exec=' "$work/root/usr/share/applications/$id.desktop")
"$work/root/usr/bin/qirvo-query" --help >/dev/null || fail "qirvo-query does not run"
# The window links no network library: they come with its network module, found beside
# the program's folder, whose own libraries the package depends on.
module=$(find "$work/root/usr/lib" -name qirvo-network.so)
[ "$module" = "$work/root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qirvo/qirvo-network.so" ] ||
  fail "the network module is not in the package's library folder: ${module#$work/root}"
if readelf -d "$work/root/usr/bin/qirvo" | grep -qE 'NEEDED.*(curl|cares|loc|maxminddb)'; then
  fail "qirvo links the network libraries itself"
fi
readelf -d "$module" | grep -q 'NEEDED.*libcurl' || fail "the network module lacks libcurl"
if ldd "$module" | grep -q 'not found'; then fail "the network module lacks a library"; fi
nm -D --defined-only "$module" | grep -q ' qirvo_network_module_1$' ||
  fail "the network module has no entry"
# Debian's own judgement: no error and no warning (information and pedantic notes aside).
# lintian leaves its own temporary files behind: keep them in the work folder.
findings=$(TMPDIR="$work" lintian --tag-display-limit 0 "$deb" 2>/dev/null | grep -E '^[EW]: ' || true)
[ -z "$findings" ] || fail "lintian: $findings"
echo "package $(basename "$deb") checked"
