# bash completion for zedconv: its options, the formats --to takes, the scales and thumbnail
# sizes, directories for -o, and file names everywhere else.
_zedconv() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  case $prev in
    --to)
      mapfile -t COMPREPLY < <(compgen -W 'png gif bmp pcx zed tmp' -- "$cur")
      return ;;
    --scale)
      mapfile -t COMPREPLY < <(compgen -W '1 2 3 4 5 6 8 10 12 16 24 32 48 64' -- "$cur")
      return ;;
    --thumbnail)
      mapfile -t COMPREPLY < <(compgen -W '128 256 512 1024' -- "$cur")
      return ;;
    -o | --output-dir)
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '--scale --block --to -o --output-dir --force --info --json
      --palette --thumbnail --quiet --help --version' -- "$cur")
    return
  fi
  mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -o filenames -o bashdefault -F _zedconv zedconv
