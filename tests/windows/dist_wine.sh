#!/usr/bin/env bash
# The Windows release under Wine, in a Wine prefix of its own (a Windows user's fresh profile):
# the zip holds exactly its files and its programs run; the installer, run silently, puts the
# programs, the Start-menu entries, the .ZED association with "Edit with ZEDcells" and the
# uninstall entry in place, and the installed programs answer; the silent uninstall takes every
# one of them away again, and leaves an association another program took since.
#
#   tests/windows/dist_wine.sh WINE_RUN PREFIX ZIP SETUP VERSION
set -euo pipefail
wine_run="$1" prefix="$2" zip="$3" setup="$4" version="$5"
work="$(mktemp -d "${TMPDIR:-/tmp}/zed-wine-dist-XXXXXX")"
end_wine() { WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; }
cleanup() { end_wine; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "dist_wine: $*" >&2; exit 1; }
wine_() { "$wine_run" "$prefix" "$@" </dev/null; }
# A fresh profile every run: nothing a previous run left can make the checks pass.
end_wine
rm -rf "$prefix"

# --- the zip -------------------------------------------------------------------------------
folder="zedcells-$version-windows-x64"
listed="$(cd "$work" && cmake -E tar tf "$zip" | sed 's|/$||' | sort | tr '\n' ' ')"
want="$folder $folder/HOUSE.ZED $folder/LICENSE.txt $folder/README.txt $folder/ZEDcells.exe $folder/ZEDshow.exe $folder/zedconv.exe "
[[ "$listed" == "$want" ]] || fail "the zip holds: $listed"
(cd "$work" && cmake -E tar xf "$zip")
grep -q $'\r$' "$work/$folder/README.txt" || fail "README.txt is not Windows text (CR LF)"
grep -q "ZEDcells $version for Windows" "$work/$folder/README.txt" || fail "README.txt does not name the version"
[[ "$(wine_ "$work/$folder/zedconv.exe" --version | tr -d '\r')" == "zedconv $version" ]] ||
  fail "the zip's zedconv.exe does not answer --version"

# --- the installer, silently -------------------------------------------------------------------
wine_ "$setup" /S || fail "the installer exited with $?"
WINEPREFIX="$prefix" wineserver -w
unix_of() { WINEPREFIX="$prefix" winepath -u "$1" 2>/dev/null; }
variable() { wine_ cmd /c echo "%$1%" | tr -d '\r'; }
local_app_data="$(variable LOCALAPPDATA)"
app_data="$(variable APPDATA)"
install_dir="$(unix_of "$local_app_data\\Programs\\ZEDcells")"
menu_dir="$(unix_of "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\ZEDcells")"
for f in ZEDcells.exe ZEDshow.exe zedconv.exe LICENSE.txt README.txt HOUSE.ZED Uninstall.exe; do
  [[ -f "$install_dir/$f" ]] || fail "not installed: $f"
done
cmp "$install_dir/ZEDcells.exe" "$work/$folder/ZEDcells.exe" || fail "the installed ZEDcells.exe is not the zip's"
for f in "ZEDcells.lnk" "ZEDcells README.lnk"; do
  [[ -f "$menu_dir/$f" ]] || fail "no Start-menu entry $f"
done

value() {  # the default value of a key of HKEY_CURRENT_USER, or nothing
  wine_ reg query "HKCU\\$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p'
}
exe_dir="$local_app_data\\Programs\\ZEDcells"
[[ "$(value 'Software\Classes\.zed')" == "ZEDcells.Picture" ]] || fail ".zed is not associated"
[[ "$(value 'Software\Classes\ZEDcells.Picture\shell\open\command')" == "\"$exe_dir\\ZEDshow.exe\" \"%1\"" ]] ||
  fail "a .ZED file does not open in the viewer: $(value 'Software\Classes\ZEDcells.Picture\shell\open\command')"
[[ "$(value 'Software\Classes\ZEDcells.Picture\shell\edit')" == "Edit with ZEDcells" ]] || fail "no Edit with ZEDcells"
[[ "$(value 'Software\Classes\ZEDcells.Picture\shell\edit\command')" == "\"$exe_dir\\ZEDcells.exe\" \"%1\"" ]] ||
  fail "Edit with ZEDcells does not start the editor"
wine_ reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZEDcells' /v QuietUninstallString >/dev/null 2>&1 ||
  fail "no uninstall entry"
for program in ZEDcells ZEDshow zedconv; do
  # The first line names the release; a note on the programs' own "2.3" follows it.
  answer="$(wine_ "$install_dir/$program.exe" --version | tr -d '\r' | head -n 1)"
  [[ "$answer" == "$program $version" ]] || fail "the installed $program.exe says '$answer' to --version"
done
# The installed converter on the installed sample, writing elsewhere.
(cd "$install_dir" && wine_ zedconv.exe HOUSE.ZED "$(WINEPREFIX="$prefix" winepath -w "$work/house.png")") ||
  fail "the installed zedconv cannot read the sample"
[[ -s "$work/house.png" ]] || fail "the installed zedconv wrote no PNG"

# --- another program takes .zed, then the silent uninstall ----------------------------------
wine_ reg add 'HKCU\Software\Classes\.zed' /ve /d Other.Picture /f >/dev/null
wine_ "$install_dir/Uninstall.exe" /S || fail "the uninstaller exited with $?"
WINEPREFIX="$prefix" wineserver -w
[[ ! -e "$install_dir" ]] || fail "left in the installation folder: $(ls -A "$install_dir" | tr '\n' ' ')"
[[ ! -e "$menu_dir" ]] || fail "the Start-menu folder is left"
for key in 'Software\Classes\ZEDcells.Picture' 'Software\Classes\Applications\ZEDshow.exe' \
           'Software\Classes\Applications\ZEDcells.exe' 'Software\Microsoft\Windows\CurrentVersion\Uninstall\ZEDcells'; do
  if wine_ reg query "HKCU\\$key" >/dev/null 2>&1; then fail "the key $key is left"; fi
done
[[ "$(value 'Software\Classes\.zed')" == "Other.Picture" ]] || fail "the other program's .zed association went too"
echo "dist_wine: the zip and the installer hold; the uninstaller left nothing of ours"
