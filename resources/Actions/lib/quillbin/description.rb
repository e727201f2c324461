# frozen_string_literal: true

module Quillbin
  class DescriptionError < StandardError; end

  # The task description file that the application writes for every run:
  #
  #   ACTION: "<action path>"
  #   EVENT: "<event>"
  #   VARIABLE: "<name>" "<value>"      (one record per variable, a value may span lines)
  #   ITEMS: "<item>" "<item>" ...       (only when something was dropped)
  #
  # Values are written without escaping, so records are told apart by where they begin: a record
  # starts at a line that begins with `VARIABLE: "`, and everything after the first line that
  # begins with `ITEMS: "` is items. The application refuses to write a value that holds such a
  # line, so nothing a user drops or names can add or change a variable.
  class TaskDescription
    # Values in which the application wrote every double quote as a backslash and the quote.
    ESCAPED_VARIABLE = /\A(?:path|RENAMED_FILENAME_\d+)\z/.freeze
    ITEMS_START = /(?:\A|\n)ITEMS: "/.freeze

    attr_reader :action_path, :event, :variables, :items, :password

    def self.read(path)
      parse(File.binread(path).force_encoding(Encoding::UTF_8))
    end

    def self.parse(text)
      new(text)
    end

    def self.unescape(text)
      text.gsub('\\"', '"')
    end

    # Splits `"<item>" "<item>" ...` in which every double quote inside an item is written as a
    # backslash and the quote, and nothing else is escaped. So a quote after a backslash either
    # belongs to the item or closes an item that ends in a backslash; only one reading of the whole
    # line holds together, and which one is worked out backwards from its end. Anything after the
    # last quote is ignored; nil when the line is not such a list.
    def self.quoted_items(text)
      bytes = text.b # indexing by byte keeps the scan linear whatever the text holds
      last = bytes.rindex('"')
      return nil unless bytes.start_with?('"') && last && last >= 1

      unless bytes.include?('\\"')
        inner = bytes[1...last]
        items = inner.empty? ? [inner] : inner.split('" "', -1)
        return nil if items.any? { |item| item.include?('"') }

        return items.map { |item| item.force_encoding(Encoding::UTF_8) }
      end

      quotes = [0]
      quotes << bytes.index('"', quotes.last + 1) while quotes.last < last
      count = quotes.length
      escaped = quotes.map { |quote| bytes.getbyte(quote - 1) == 0x5c }
      # fits[j]: the rest of the line holds together when quote j is the next one inside an item.
      fits = Array.new(count + 1, false)
      fits[count - 1] = true
      (count - 2).downto(1) do |j|
        quote = quotes[j]
        fits[j] = (quotes[j + 1] == quote + 2 && bytes.getbyte(quote + 1) == 0x20 && fits[j + 2]) ||
                  (escaped[j] && fits[j + 1])
      end
      return nil unless fits[1]

      items = []
      start = j = 1
      loop do
        if escaped[j] && fits[j + 1]
          j += 1
          next
        end
        items << unescape(bytes[start...quotes[j]].force_encoding(Encoding::UTF_8))
        return items if j == count - 1

        start = quotes[j + 1] + 1
        j += 2
      end
    end

    def initialize(text)
      head, items_text = split_items(text)
      records = head.split(/\n(?=VARIABLE: ")/)
      action_record, event_record = records.shift.to_s.split(/\n(?=EVENT: ")/, 2)
      @action_path = quoted_value(action_record, 'ACTION')
      @event = quoted_value(event_record, 'EVENT')
      @variables = records.to_h { |record| variable(record) }
      @password = decode_password
      @items = items_text ? parse_items(items_text) : []
      @variables.freeze
      @items.freeze
    end

    private

    def split_items(text)
      match = ITEMS_START.match(text)
      return [text, nil] unless match

      [text[0...match.begin(0)], text[(match.end(0) - 1)..]]
    end

    def quoted_value(record, keyword)
      prefix = "#{keyword}: \""
      last = record&.rindex('"')
      raise DescriptionError, "The task description has no #{keyword} line" unless record&.start_with?(prefix) && last && last >= prefix.length

      record[prefix.length...last]
    end

    def variable(record)
      body = record.delete_prefix('VARIABLE: ')
      name_end = body.index('" "', 1)
      value_end = body.rindex('"')
      unless body.start_with?('"') && name_end && value_end && value_end >= name_end + 2
        raise DescriptionError, "Malformed VARIABLE record in the task description: #{body[0, 40].inspect}"
      end

      name = body[1...name_end]
      value = body[(name_end + 3)...value_end]
      value = TaskDescription.unescape(value) if ESCAPED_VARIABLE.match?(name)
      [name, value]
    end

    # The application sends the keychain secret as Base64 so that any byte survives the file.
    def decode_password
      name = @variables['password_variable']
      return nil if name.nil? || name.empty? || !@variables.key?(name)

      decoded = @variables[name].unpack1('m0').force_encoding(Encoding::UTF_8)
      @variables[name] = decoded
    rescue ArgumentError
      raise DescriptionError, "The secret in variable #{name.inspect} is not valid Base64"
    end

    # A dropped text is one item written as it is, quotes included; a list of files is read as
    # quoted, escaped strings.
    def parse_items(items_text)
      if @variables['dragged_type'] == 'text'
        first = items_text.index('"')
        last = items_text.rindex('"')
        return first && last > first ? [items_text[(first + 1)...last]] : []
      end

      TaskDescription.quoted_items(items_text) or
        raise DescriptionError, "Malformed ITEMS record in the task description: #{items_text[0, 40].inspect}"
    end
  end
end
