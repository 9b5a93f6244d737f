#!/usr/bin/env bash
# The Debian package as a user meets it: built with CPack from the build
# folder given, its files, control fields and metadata checked (desktop entry,
# AppStream, man pages, lintian), then, as root, installed with apt, both
# programs run from /usr/bin, and purged again together with anything apt
# pulled in for it. Exit status 77: skipped.
set -euo pipefail

build=$(cd "${1:?usage: test-package.sh BUILD-DIR}" && pwd)
skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

command -v dpkg-deb >/dev/null || skip "no dpkg-deb here: not a Debian system"
for tool in cpack desktop-file-validate appstreamcli lintian man; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done

work=$(mktemp -d)
chmod 755 "$work" # apt reads the .deb as the _apt user
installed_by_us=
added=

# Leaves the machine as it was, also when a check fails midway. Only the
# packages apt said it would add are taken out again, with dpkg, which refuses
# rather than taking along anything that has come to depend on them since.
cleanup() {
    local status=$?
    if [ -n "$installed_by_us" ]; then
        echo "== purging sorvenna${added:+ and what apt added for it: $added}"
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=600 sorvenna >/dev/null 2>&1 || {
            echo "apt-get purge sorvenna failed: remove it by hand" >&2
            status=1
        }
        if [ -n "$added" ]; then
            # shellcheck disable=SC2086
            dpkg --purge $added >/dev/null || {
                echo "dpkg --purge $added failed" >&2
                status=1
            }
        fi
    fi
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no CPACK_PACKAGE_VERSION in $build/CPackConfig.cmake"

echo "== cpack (version $version)"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    fail "cpack"
}
deb=$work/out/sorvenna_${version}_amd64.deb
[ -f "$deb" ] || fail "cpack made no $(basename "$deb"): $(ls "$work/out")"

echo "== contents"
expected="usr/bin/sorvenna
usr/bin/sorvenna-data
usr/share/applications/sorvenna.desktop
usr/share/doc/sorvenna/changelog.gz
usr/share/doc/sorvenna/copyright
usr/share/icons/hicolor/scalable/apps/sorvenna.svg
usr/share/man/ja/man1/sorvenna-data.1.gz
usr/share/man/ja/man1/sorvenna.1.gz
usr/share/man/man1/sorvenna-data.1.gz
usr/share/man/man1/sorvenna.1.gz
usr/share/metainfo/org.example.sorvenna.metainfo.xml"
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)
diff <(echo "$expected") <(echo "$actual") || fail "the package's files differ from the list above (< expected, > found)"

echo "== control"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = sorvenna ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
echo "Depends: $depends"
# The alternatives are given by hand; the libraries come from dpkg-shlibdeps,
# which adds versions: a library named without one was not computed.
for want in "timgm6mb-soundfont | fluid-soundfont-gm" "fonts-noto-cjk" "libc6 (>=" "libqt6widgets6 (>=" \
    "libfluidsynth3 (>=" "librtmidi6 (>=" "zlib1g (>="; do
    [[ ", $depends," == *", $want"* ]] || fail "Depends lacks \"$want\""
done
[ "$(field Recommends)" = musescore-general-soundfont-small ] || fail "Recommends: $(field Recommends)"

echo "== metadata"
root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/sorvenna.desktop" || fail "desktop-file-validate"
metainfo=$root/usr/share/metainfo/org.example.sorvenna.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
# Both languages for every text a desktop shows: each translatable key of
# the desktop entry and each summary, paragraph and caption of the metainfo.
desktop=$root/usr/share/applications/sorvenna.desktop
for key in Name GenericName Comment Keywords; do
    grep -q "^$key=" "$desktop" || fail "the desktop entry has no $key"
    grep -q "^$key\[ja\]=" "$desktop" || fail "the desktop entry has no $key[ja]"
done
for element in summary p caption; do
    english=$(grep -c "<$element>" "$metainfo" || true)
    japanese=$(grep -c "<$element xml:lang=\"ja\">" "$metainfo" || true)
    [ "$english" -gt 0 ] && [ "$english" = "$japanese" ] ||
        fail "the metainfo has $english English and $japanese Japanese <$element>"
done
zcat "$root/usr/share/doc/sorvenna/changelog.gz" | head -1 | grep -q "^sorvenna ($version)" ||
    fail "the changelog does not start with version $version"
for page in man1/sorvenna man1/sorvenna-data ja/man1/sorvenna ja/man1/sorvenna-data; do
    # groff's warnings (lines it cannot break, bad requests) go to stderr.
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
        "$root/usr/share/man/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$out" ] || fail "man page $page(1): $out"
done

echo "== lintian"
# Warnings too (such as a description line too long for apt's display): the package has none.
lintian --fail-on error,warning --display-info "$deb" 2>&1 | tee "$work/lintian.log" ||
    fail "lintian reports errors or warnings"

if [ "$(id -u)" -ne 0 ]; then
    skip "the package checks passed; installing it needs root"
fi
if dpkg-query -W -f='${db:Status-Abbrev}' sorvenna 2>/dev/null | grep -q '^.i'; then
    skip "the package checks passed; sorvenna is already installed on this machine and is left alone"
fi

echo "== apt-get install"
added=$(apt-get install -s -o Debug::NoLocking=1 "$deb" | awk '$1 == "Inst" && $2 != "sorvenna" { print $2 }' | xargs)
installed_by_us=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 "$deb" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log"
    fail "apt-get install"
}

echo "== the installed programs"
run() { env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8 "$@"; }
[ "$(run /usr/bin/sorvenna --version)" = "sorvenna $version" ] || fail "sorvenna --version: $(run /usr/bin/sorvenna --version)"
[ "$(run /usr/bin/sorvenna-data --version)" = "sorvenna-data $version" ] || fail "sorvenna-data --version"
run /usr/bin/sorvenna-data --help | grep -q '^usage: sorvenna-data COMMAND' || fail "sorvenna-data --help"
[ "$(man -w sorvenna-data)" = /usr/share/man/man1/sorvenna-data.1.gz ] || fail "man -w sorvenna-data: $(man -w sorvenna-data)"
run env LANG=ja_JP.UTF-8 /usr/bin/sorvenna-data --help | grep -q '^使い方: sorvenna-data COMMAND' ||
    fail "sorvenna-data --help under a Japanese locale"
echo "package test passed"
